import { clampTimerSeconds, TIMER_CHOICES } from './record_modes';

/** What one row of the self-timer settings shows: a fixed choice, or a custom number of seconds. */
export interface TimerRow {
  readonly seconds: number;
  readonly custom: boolean;
}

export function timerRow(seconds: number): TimerRow {
  return { seconds, custom: !TIMER_CHOICES.includes(seconds) };
}

/** "Custom…" keeps a custom value and turns a fixed one into at least 1 s (15 s for none). */
export function enterCustom(row: TimerRow): TimerRow {
  if (row.custom) return row;
  return { seconds: row.seconds === 0 ? 15 : Math.max(1, row.seconds), custom: true };
}

/** A typed number of seconds within 1 to 60; a text that is not a number keeps `previous`. */
export function typedSeconds(text: string, previous: number): number {
  const value = Number(text);
  if (text.trim() === '' || !Number.isFinite(value)) return previous;
  return Math.max(1, clampTimerSeconds(value, previous));
}
