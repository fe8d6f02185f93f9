/** How a layer video follows the primary clock: its drift is its own time minus the primary's (s). */
export type LayerCorrection =
  | { readonly kind: 'wait' }
  | { readonly kind: 'seek'; readonly toS: number; readonly rate: number }
  | { readonly kind: 'rate'; readonly rate: number };

const SEEK_DRIFT_S = 0.5;
const RATE_DRIFT_S = 0.035;
const MIN_RATE = 0.25;
const MAX_RATE = 4;

const clampRate = (rate: number) => Math.min(MAX_RATE, Math.max(MIN_RATE, rate));

/**
 * The correction of one layer while playing: a seek when it is far off (or forced, when it has
 * just become ready), else a small change of its rate that closes the gap over the next frames.
 */
export function layer_correction(layerS: number, primaryS: number, primaryRate: number, layerSeeking: boolean, force: boolean): LayerCorrection {
  if (layerSeeking) return { kind: 'wait' };
  const drift = layerS - primaryS;
  const base = clampRate(primaryRate);
  if (force || !Number.isFinite(drift) || Math.abs(drift) >= SEEK_DRIFT_S) return { kind: 'seek', toS: primaryS, rate: base };
  if (Math.abs(drift) <= RATE_DRIFT_S) return { kind: 'rate', rate: base };
  return { kind: 'rate', rate: clampRate(base + Math.min(0.12, Math.max(-0.12, -0.6 * drift))) };
}
