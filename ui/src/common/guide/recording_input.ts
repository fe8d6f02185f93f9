import { finite_number, is_record } from './capture_event';

/** What a recording gives for drafting a guide from it; times in milliseconds. */
export interface RecordingInput {
  readonly durationMs: number;
  readonly clicks: readonly { readonly startMs: number; readonly x: number; readonly y: number }[];
  readonly keys: readonly { readonly startMs: number; readonly label: string }[];
  readonly words: readonly { readonly start: number; readonly end: number; readonly text: string }[];
  readonly cuts: readonly { readonly startMs: number; readonly endMs: number }[];
  readonly trim: { readonly startMs: number; readonly endMs: number };
  readonly sceneChanges?: readonly number[];
  readonly videoId?: string;
}

/** The virtual frame click points are placed in, so the step rules' pixel distances apply. */
export const VIRTUAL_FRAME = { width: 1920, height: 1080 } as const;

/** Whether a time survives the trim and the cuts (a cut's start included, its end not). */
export function is_kept_time(recording: RecordingInput, time: number): boolean {
  if (time < recording.trim.startMs) return false;
  if (recording.trim.endMs > 0 && time >= recording.trim.endMs) return false;
  return !recording.cuts.some((cut) => time >= cut.startMs && time < cut.endMs);
}

export { finite_number, is_record };
