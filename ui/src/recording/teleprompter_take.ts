import type { CueTime } from '../edit_model/script/teleprompter_script';
import type { RecordingStatus } from './teleprompter_events';

/** One take of the teleprompter: from the recording's start to the save after its stop. */
export interface Take {
  readonly status: RecordingStatus;
  /** Wall-clock milliseconds when the take began, null before. */
  readonly startedAt: number | null;
  readonly pausedMs: number;
  readonly pausedAt: number | null;
  readonly cues: readonly CueTime[];
  readonly checked: readonly string[];
  /** Increases whenever the scroll must return to the start. */
  readonly rewinds: number;
}

export const NEW_TAKE: Take = { status: 'ready', startedAt: null, pausedMs: 0, pausedAt: null, cues: [], checked: [], rewinds: 0 };

/** The take after the bar reported `status` at `now`. */
export function takeStatus(take: Take, status: RecordingStatus, now: number): Take {
  if (status === take.status) return take;
  if (status === 'recording' && take.status === 'ready') {
    return { ...NEW_TAKE, status, startedAt: now, rewinds: take.rewinds + 1 };
  }
  if (status === 'recording' && take.status === 'paused') {
    return { ...take, status, pausedMs: take.pausedMs + (take.pausedAt === null ? 0 : now - take.pausedAt), pausedAt: null };
  }
  if (status === 'paused') return { ...take, status, pausedAt: now };
  return { ...take, status };
}

/** Notes the moments lines reached the marker, once a line; only while recording. */
export function noteCues(take: Take, keys: readonly string[], now: number): Take {
  if (take.status !== 'recording' || take.startedAt === null) return take;
  const known = new Set(take.cues.map((cue) => cue.key));
  const fresh = keys.filter((key) => !known.has(key));
  if (fresh.length === 0) return take;
  // The recorded file runs on through pauses, so the moments count them too.
  const ms = Math.max(0, Math.round(now - take.startedAt));
  return { ...take, cues: [...take.cues, ...fresh.map((key) => ({ key, ms }))] };
}

export function toggleChecked(take: Take, key: string): Take {
  return {
    ...take,
    checked: take.checked.includes(key) ? take.checked.filter((k) => k !== key) : [...take.checked, key],
  };
}

/** After the save: a fresh take at the start, scrolling stopped. */
export function resetTake(take: Take): Take {
  return { ...NEW_TAKE, rewinds: take.rewinds + 1 };
}

/** A take is running from its recording until the save after the stop. */
export function takeRunning(take: Take): boolean {
  return take.status === 'recording' || take.status === 'paused' || (take.status === 'stopped' && take.startedAt !== null);
}
