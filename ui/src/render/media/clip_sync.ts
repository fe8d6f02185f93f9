// How a playing clip is kept in step with the player: pure decisions, applied by media_playback.

export const MIN_RATE = 0.25;
export const MAX_RATE = 4;
const SEEK_DRIFT_S = 0.5;
const NUDGE_DRIFT_S = 0.035;
const PAUSED_DRIFT_S = 0.03;
const MAX_NUDGE = 0.12;

const limit = (value: number, low: number, high: number) => Math.min(high, Math.max(low, value));

/** The clip's own speed as the player uses it. */
export function clip_speed(speed: number | undefined): number {
  return limit(speed !== undefined && Number.isFinite(speed) ? speed : 1, MIN_RATE, MAX_RATE);
}

export type SyncStep =
  | { readonly kind: 'wait' }
  | { readonly kind: 'seek'; readonly to: number; readonly rate: number | null }
  | { readonly kind: 'rate'; readonly rate: number }
  | { readonly kind: 'hold' };

/**
 * What to do with a clip whose element is at `element_s` when it should show `media_s` (seconds):
 * while paused, seek only when it is visibly off; while playing, seek when far behind or ahead,
 * else speed it up or slow it down a little until it catches up.
 */
export function sync_step(element_s: number, media_s: number, seeking: boolean, playing: boolean, speed: number, player_rate: number): SyncStep {
  const drift = element_s - media_s;
  const base = limit(speed * (Number.isFinite(player_rate) ? player_rate : 1), MIN_RATE, MAX_RATE);
  if (!playing) return !seeking && Math.abs(drift) > PAUSED_DRIFT_S ? { kind: 'seek', to: media_s, rate: null } : { kind: 'hold' };
  if (seeking) return { kind: 'wait' };
  if (!Number.isFinite(drift) || Math.abs(drift) >= SEEK_DRIFT_S) return { kind: 'seek', to: media_s, rate: base };
  if (Math.abs(drift) > NUDGE_DRIFT_S) return { kind: 'rate', rate: limit(base + limit(-0.6 * drift, -MAX_NUDGE, MAX_NUDGE), MIN_RATE, MAX_RATE) };
  return { kind: 'rate', rate: base };
}
