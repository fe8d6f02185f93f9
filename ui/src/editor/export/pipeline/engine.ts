/** The web engine the interface runs in, as far as the export needs to tell them apart. */
export type WebEngine = 'chromium' | 'webkit' | 'other';

/**
 * The engine from its user agent, decided once and never by trying: WebKitGTK's video
 * MediaRecorder claims support and then records nothing or takes the page down.
 */
export function web_engine(userAgent: string): WebEngine {
  if (/\b(Chrome|Chromium|HeadlessChrome|Edg)\//.test(userAgent)) return 'chromium';
  if (/AppleWebKit\//.test(userAgent)) return 'webkit';
  return 'other';
}

/** Whether a real-time recording of a canvas can be trusted in this engine. */
export function realtime_recording_trusted(engine: WebEngine): boolean {
  return engine !== 'webkit';
}

/**
 * Whether an export here is better encoded by the core from the pixels the page draws. WebKit's
 * frames handed to drawing threads are drawn black now and then, and its frames ignore the source
 * rectangle they are drawn with (a zoom shows the whole picture): pixels read from a canvas are
 * what the preview shows.
 */
export function prefers_core_encoding(engine: WebEngine): boolean {
  return engine === 'webkit';
}

export const RECORDING_TYPES = [
  'video/webm;codecs=vp9,opus',
  'video/webm;codecs=vp8,opus',
  'video/webm',
  'video/mp4;codecs=avc1.42E01E,mp4a.40.2',
  'video/mp4',
] as const;

/** The recording type to use: the first the recorder supports, or "video/mp4" when it cannot say. */
export function recording_type(isTypeSupported: ((type: string) => boolean) | undefined): string | null {
  if (isTypeSupported === undefined) return 'video/mp4';
  return RECORDING_TYPES.find((type) => isTypeSupported(type)) ?? null;
}
