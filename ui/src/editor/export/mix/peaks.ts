export const PEAKS_STORAGE_PREFIX = 'vantorix:audio-peaks:';
const MAX_PEAKS = 6000;
const PEAKS_PER_SECOND = 10;

export interface Peaks {
  readonly values: Uint8Array;
  readonly msPerPeak: number;
  readonly durationMs: number;
}

/** The waveform of decoded sound: the loudest sample of each span, as 0..255. */
export function compute_peaks(planes: readonly Float32Array[], rate: number): Peaks {
  const samples = planes[0]?.length ?? 0;
  const durationMs = (samples * 1000) / rate;
  const count = Math.max(1, Math.min(MAX_PEAKS, Math.ceil((durationMs / 1000) * PEAKS_PER_SECOND)));
  const perPeak = Math.max(1, Math.ceil(samples / count));
  const values = new Uint8Array(count);
  for (let peak = 0; peak < count; peak += 1) {
    let largest = 0;
    const end = Math.min(samples, (peak + 1) * perPeak);
    for (const plane of planes) for (let index = peak * perPeak; index < end; index += 1) largest = Math.max(largest, Math.abs(plane[index]!));
    values[peak] = Math.round(255 * Math.min(1, largest));
  }
  return { values, msPerPeak: (perPeak * 1000) / rate, durationMs };
}

/** The waveform's height at time t, 0..1; 0 outside. */
export function peak_at(peaks: Peaks, t: number): number {
  const index = Math.floor(t / peaks.msPerPeak);
  return index >= 0 && index < peaks.values.length ? peaks.values[index]! / 255 : 0;
}

function to_base64(bytes: Uint8Array): string {
  let text = '';
  for (let at = 0; at < bytes.length; at += 0x8000) text += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
  return btoa(text);
}

export function stored_peaks(peaks: Peaks): string {
  return JSON.stringify({ v: 1, m: peaks.msPerPeak, d: peaks.durationMs, p: to_base64(peaks.values) });
}

/** Peaks read back from storage; null unless version 1 with a text of peaks and a positive span. */
export function read_stored_peaks(text: string | null): Peaks | null {
  if (text === null) return null;
  try {
    const value: unknown = JSON.parse(text);
    if (typeof value !== 'object' || value === null) return null;
    const { v, m, d, p } = value as Record<string, unknown>;
    if (v !== 1 || typeof p !== 'string' || typeof m !== 'number' || !(m > 0)) return null;
    const values = Uint8Array.from(atob(p), (c) => c.charCodeAt(0));
    return { values, msPerPeak: m, durationMs: typeof d === 'number' && Number.isFinite(d) ? d : 0 };
  } catch {
    return null;
  }
}
