import { type PlatformOs, unavailable_on } from '../common/platform_names';

export type { PlatformOs } from '../common/platform_names';

/** What the core says about the platform it runs on, as every window keeps it from its start. */
export interface PlatformInfo {
  readonly os: PlatformOs;
  readonly features: Readonly<Record<string, boolean>>;
}

const DEFAULT_FEATURES: Readonly<Record<string, boolean>> = {
  recording: true,
  screenshots: true,
  scrollCapture: true,
  textRecognition: true,
  localTranscription: true,
  keystrokes: true,
  sopCapture: true,
};

export const DEFAULT_PLATFORM_INFO: PlatformInfo = { os: 'linux', features: DEFAULT_FEATURES };

function isPlatformOs(value: unknown): value is PlatformOs {
  return value === 'macos' || value === 'windows' || value === 'linux';
}

/** The platform record of a `platform_info` reply, or null when the reply is not usable. */
export function readPlatformInfo(reply: unknown): PlatformInfo | null {
  if (typeof reply !== 'object' || reply === null) return null;
  const { os, features } = reply as { os?: unknown; features?: unknown };
  if (!isPlatformOs(os) || typeof features !== 'object' || features === null || Array.isArray(features)) return null;
  const merged: Record<string, boolean> = { ...DEFAULT_FEATURES };
  for (const [name, on] of Object.entries(features)) {
    if (typeof on === 'boolean') merged[name] = on;
  }
  return { os, features: merged };
}

/** Runs the `platform_info` call and keeps its answer; any failure keeps the defaults. Never rejects. */
export async function load_platform_info(call: () => Promise<unknown>): Promise<PlatformInfo> {
  try {
    return readPlatformInfo(await call()) ?? DEFAULT_PLATFORM_INFO;
  } catch {
    // A window must still start without the core's answer; the defaults describe the platform this build runs on.
    return DEFAULT_PLATFORM_INFO;
  }
}

export function platform_feature_on(info: PlatformInfo, name: string): boolean {
  return info.features[name] !== false;
}

export function platform_unavailable_text(info: PlatformInfo): string {
  return unavailable_on(info.os);
}
