/** The local-storage keys that the core mirrors in its capture preferences, in the core's order. */
export const CAPTURE_PREF_KEYS = [
  'vantorix-recorder-bar',
  'vantorix-area-settings',
  'vantorix-area-last',
  'vantorix-last-view',
  'vantorix-last-record-mode',
  'vantorix-default-mode',
  'vantorix-default-record-mode',
  'vantorix-self-timer',
  'vantorix-last-key-capture',
] as const;

export type CapturePrefKey = (typeof CAPTURE_PREF_KEYS)[number];

const LAST_AREA_KEY: CapturePrefKey = 'vantorix-area-last';

export function is_capture_pref_key(key: string | null | undefined): key is CapturePrefKey {
  return typeof key === 'string' && key !== '' && (CAPTURE_PREF_KEYS as readonly string[]).includes(key);
}

export interface RememberedArea {
  readonly displayId: number;
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
}

/** The argument `patch` of `update_capture_prefs`: a null text removes the setting. */
export interface CapturePrefsPatch {
  readonly storage?: Readonly<Record<string, string | null>>;
  readonly area?: RememberedArea;
}

export interface CapturePrefsReconciliation {
  /** Texts that the core holds and this window lacks or holds differently. */
  readonly toLocal: ReadonlyMap<CapturePrefKey, string>;
  /** What only this window holds, or null when there is nothing to send. */
  readonly toCore: CapturePrefsPatch | null;
}

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function isFiniteNumber(value: unknown): value is number {
  return typeof value === 'number' && Number.isFinite(value);
}

function lastArea(text: string | null): RememberedArea | null {
  if (text === null) return null;
  let stored: unknown;
  try {
    stored = JSON.parse(text);
  } catch {
    return null;
  }
  const area = isObject(stored) ? stored['area'] : undefined;
  if (!isObject(area)) return null;
  const { displayId, x, y, width, height } = area;
  if (isFiniteNumber(displayId) && isFiniteNumber(x) && isFiniteNumber(y) && isFiniteNumber(width) && isFiniteNumber(height)) {
    return { displayId, x, y, width, height };
  }
  return null;
}

/**
 * Brings a window's local storage and the core's capture preferences together: the core's texts win,
 * keys only the window holds go to the core, and before the core has ever saved, the window's last
 * area goes along so that the core remembers it too.
 */
export function reconcile_capture_prefs(
  reply: unknown,
  read: (key: CapturePrefKey) => string | null,
): CapturePrefsReconciliation {
  const toLocal = new Map<CapturePrefKey, string>();
  if (!isObject(reply) || !isObject(reply['storage'])) return { toLocal, toCore: null };
  const core = reply['storage'];
  const storage: Record<string, string> = {};
  for (const key of CAPTURE_PREF_KEYS) {
    const local = read(key);
    const coreText = core[key];
    if (typeof coreText === 'string') {
      if (local !== coreText) toLocal.set(key, coreText);
    } else if (local !== null) {
      storage[key] = local;
    }
  }
  const area = reply['saved'] === false ? lastArea(read(LAST_AREA_KEY)) : null;
  const hasStorage = Object.keys(storage).length > 0;
  if (!hasStorage && area === null) return { toLocal, toCore: null };
  return { toLocal, toCore: { ...(hasStorage ? { storage } : {}), ...(area === null ? {} : { area }) } };
}
