// The cut-out's mask from the segmenter's person confidences: blended with the previous frame's
// while the video moves forward a little, then ramped into alpha so the edge stays soft.

export const MODEL_INPUT_WIDTH = 256;
const NEW_SHARE = 0.65;
const BLEND_WITHIN_S = 0.2;
const RAMP_FROM = 0.3;
const RAMP_TO = 0.7;

/** The model input's size for a video of the given size: 256 wide, at least 16 high. */
export function model_input_size(videoWidth: number, videoHeight: number): { width: number; height: number } {
  return { width: MODEL_INPUT_WIDTH, height: Math.max(16, Math.round((MODEL_INPUT_WIDTH * videoHeight) / videoWidth)) };
}

function smoothstep(x: number): number {
  const t = Math.min(Math.max(x, 0), 1);
  return t * t * (3 - 2 * t);
}

export interface PreviousConfidences {
  readonly values: Float32Array;
  readonly timeS: number;
}

/**
 * Writes the mask's alpha (white pixels) into `rgba` from `confidences`, blending with `previous`
 * when it holds as many values and the video moved forward by less than 0.2 s since it. Gives the
 * confidences the next frame blends with.
 */
export function write_mask(
  confidences: Float32Array,
  previous: PreviousConfidences | null,
  timeS: number,
  rgba: Uint8ClampedArray,
): PreviousConfidences {
  const blend =
    previous !== null && previous.values.length === confidences.length && timeS >= previous.timeS && timeS - previous.timeS < BLEND_WITHIN_S;
  const kept = new Float32Array(confidences.length);
  for (let i = 0; i < confidences.length; i += 1) {
    const c = blend ? NEW_SHARE * confidences[i]! + (1 - NEW_SHARE) * previous.values[i]! : confidences[i]!;
    kept[i] = c;
    const o = i * 4;
    rgba[o] = 255;
    rgba[o + 1] = 255;
    rgba[o + 2] = 255;
    rgba[o + 3] = Math.round(255 * smoothstep((c - RAMP_FROM) / (RAMP_TO - RAMP_FROM)));
  }
  return { values: kept, timeS };
}
