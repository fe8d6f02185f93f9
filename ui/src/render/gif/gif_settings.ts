export type GifLoop = 'forever' | 'once' | number;
export type GifQuality = 'best' | 'smaller';

export interface GifSettings {
  readonly fps: number;
  readonly maxWidth: number;
  readonly loop: GifLoop;
  readonly quality: GifQuality;
}

export const GIF_SETTINGS_KEY = 'vantorix-gif-settings';
export const DEFAULT_GIF_SETTINGS: GifSettings = { fps: 15, maxWidth: 800, loop: 'forever', quality: 'best' };
export const GIF_FRAME_RATES = [10, 15, 20, 24] as const;
export const GIF_WIDTHS = [480, 640, 800, 1280] as const;
export const GIF_MIN_MS = 200;
export const GIF_MAX_MS = 300_000;
export const GIF_LONG_MS = 30_000;

export const GIF_QUALITY: Readonly<Record<GifQuality, { readonly colours: number; readonly changeThreshold: number }>> = {
  best: { colours: 255, changeThreshold: 48 },
  smaller: { colours: 127, changeThreshold: 300 },
};
export const PALETTE_SNAP_DISTANCE = 8;

function number_in(value: unknown, low: number, high: number, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) ? Math.min(high, Math.max(low, Math.round(value))) : fallback;
}

/** The stored GIF settings with their clamps; anything unreadable takes the default. */
export function read_gif_settings(text: string | null): GifSettings {
  let value: unknown = null;
  try {
    value = text === null ? null : JSON.parse(text);
  } catch {
    value = null;
  }
  if (typeof value !== 'object' || value === null) return DEFAULT_GIF_SETTINGS;
  const stored = value as Record<string, unknown>;
  const loop =
    stored.loop === 'forever' || stored.loop === 'once'
      ? stored.loop
      : typeof stored.loop === 'number' && Number.isFinite(stored.loop)
        ? number_in(stored.loop, 1, 100, 1)
        : DEFAULT_GIF_SETTINGS.loop;
  return {
    fps: number_in(stored.fps, 5, 30, DEFAULT_GIF_SETTINGS.fps),
    maxWidth: number_in(stored.maxWidth, 120, 1920, DEFAULT_GIF_SETTINGS.maxWidth),
    loop,
    quality: stored.quality === 'smaller' ? 'smaller' : 'best',
  };
}

/** gifenc's repeat code: 0 loops forever, −1 plays once, n plays n + 1 times. */
export function loop_code(loop: GifLoop): number {
  if (loop === 'forever') return 0;
  if (loop === 'once' || loop <= 1) return -1;
  return loop - 1;
}

export interface GifFrameTime {
  /** Where the frame is taken from, ms. */
  readonly atMs: number;
  /** Its delay in hundredths of a second. */
  readonly delay: number;
}

/** Frame times and delays whose rounding never adds up: delays follow the rounded frame ends. */
export function gif_frame_times(lengthMs: number, fps: number): GifFrameTime[] {
  const step = 1000 / fps;
  const count = Math.max(1, Math.ceil(lengthMs / step - 0.000001));
  return Array.from({ length: count }, (_, index) => {
    const start = index * step;
    const end = Math.min(lengthMs, (index + 1) * step);
    return { atMs: Math.min(lengthMs - 1, start + 1), delay: Math.max(2, Math.round(end / 10) - Math.round(start / 10)) };
  });
}

/** The GIF frame count the dialog shows. */
export function gif_frame_count(lengthMs: number, fps: number): number {
  return Math.ceil((lengthMs / 1000) * fps);
}

/** The GIF size of a video: even width within the limit, height to the aspect. */
export function gif_size(videoWidth: number, videoHeight: number, maxWidth: number): { width: number; height: number } {
  const width = Math.max(2, Math.floor(Math.min(videoWidth, maxWidth) / 2) * 2);
  return { width, height: Math.max(2, Math.round((width * videoHeight) / videoWidth / 2) * 2) };
}
