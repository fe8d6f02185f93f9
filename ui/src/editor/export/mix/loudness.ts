export const TARGET_LUFS = -16;
export const CEILING_DBFS = -1;
const MAX_BOOST_DB = 12;
const MAX_CUT_DB = -30;
const LOOK_AHEAD_MS = 5;
const RELEASE_MS = 80;

export interface LoudnessReport {
  readonly inputLufs: number;
  readonly gainDb: number;
  readonly outputLufs: number;
  readonly outputPeakDbfs: number;
}

interface Biquad {
  readonly b0: number;
  readonly b1: number;
  readonly b2: number;
  readonly a1: number;
  readonly a2: number;
}

// The two stages of the K-weighting of ITU-R BS.1770, derived for any sample rate.
function k_weighting(rate: number): [Biquad, Biquad] {
  const shelfK = Math.tan((Math.PI * 1681.974450955533) / rate);
  const shelfQ = 0.7071752369554196;
  const vh = Math.pow(10, 3.999843853973347 / 20);
  const vb = Math.pow(vh, 0.4996667741545416);
  const shelfA0 = 1 + shelfK / shelfQ + shelfK * shelfK;
  const shelf = {
    b0: (vh + (vb * shelfK) / shelfQ + shelfK * shelfK) / shelfA0,
    b1: (2 * (shelfK * shelfK - vh)) / shelfA0,
    b2: (vh - (vb * shelfK) / shelfQ + shelfK * shelfK) / shelfA0,
    a1: (2 * (shelfK * shelfK - 1)) / shelfA0,
    a2: (1 - shelfK / shelfQ + shelfK * shelfK) / shelfA0,
  };
  const passK = Math.tan((Math.PI * 38.13547087602444) / rate);
  const passQ = 0.5003270373238773;
  const passA0 = 1 + passK / passQ + passK * passK;
  const pass = { b0: 1, b1: -2, b2: 1, a1: (2 * (passK * passK - 1)) / passA0, a2: (1 - passK / passQ + passK * passK) / passA0 };
  return [shelf, pass];
}

function filtered(plane: Float32Array, stages: readonly Biquad[]): Float64Array {
  const out = Float64Array.from(plane);
  for (const { b0, b1, b2, a1, a2 } of stages) {
    let x1 = 0;
    let x2 = 0;
    let y1 = 0;
    let y2 = 0;
    for (let index = 0; index < out.length; index += 1) {
      const x = out[index]!;
      const y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1;
      x1 = x;
      y2 = y1;
      y1 = y;
      out[index] = y;
    }
  }
  return out;
}

function lufs(meanSquare: number): number {
  return meanSquare > 0 ? -0.691 + 10 * Math.log10(meanSquare) : -Infinity;
}

/** Integrated loudness of the planes (gated, 400 ms blocks every 100 ms); −∞ for silence. */
export function integrated_loudness(planes: readonly Float32Array[], rate: number): number {
  const length = planes[0]?.length ?? 0;
  if (length === 0) return -Infinity;
  const stages = k_weighting(rate);
  const squares = planes.map((plane) => {
    const weighted = filtered(plane, stages);
    const prefix = new Float64Array(length + 1);
    for (let index = 0; index < length; index += 1) prefix[index + 1] = prefix[index]! + weighted[index]! * weighted[index]!;
    return prefix;
  });
  const block = Math.round(rate * 0.4);
  const hop = Math.round(rate * 0.1);
  const blocks: number[] = [];
  const measure = (start: number, end: number) => squares.reduce((sum, prefix) => sum + (prefix[end]! - prefix[start]!) / (end - start), 0);
  if (length < block) blocks.push(measure(0, length));
  else for (let start = 0; start + block <= length; start += hop) blocks.push(measure(start, start + block));
  const loud = blocks.filter((power) => lufs(power) > -70);
  if (loud.length === 0) return -Infinity;
  const relative = lufs(loud.reduce((sum, power) => sum + power, 0) / loud.length) - 10;
  const kept = loud.filter((power) => lufs(power) > relative);
  if (kept.length === 0) return -Infinity;
  return lufs(kept.reduce((sum, power) => sum + power, 0) / kept.length);
}

export function peak_dbfs(planes: readonly Float32Array[]): number {
  let peak = 0;
  for (const plane of planes) for (const sample of plane) peak = Math.max(peak, Math.abs(sample));
  return peak > 0 ? 20 * Math.log10(peak) : -Infinity;
}

/** Sliding minimum of `values` over the next `window` entries (monotonic queue). */
function forward_minimum(values: Float32Array, window: number): Float32Array {
  const out = new Float32Array(values.length);
  const queue: number[] = [];
  let head = 0;
  for (let index = values.length - 1; index >= 0; index -= 1) {
    while (queue.length > head && values[queue[queue.length - 1]!]! >= values[index]!) queue.pop();
    queue.push(index);
    while (queue[head]! >= index + window) head += 1;
    out[index] = values[queue[head]!]!;
    if (head > 1024) {
      queue.splice(0, head);
      head = 0;
    }
  }
  return out;
}

/**
 * Keeps every sample under the ceiling, looking 5 ms ahead so the gain is already down when a
 * peak arrives, and recovering over 80 ms after it. Works in place.
 */
export function limit_peaks(planes: Float32Array[], rate: number, ceilingDbfs = CEILING_DBFS): void {
  const length = planes[0]?.length ?? 0;
  const ceiling = Math.pow(10, ceilingDbfs / 20);
  const required = new Float32Array(length);
  let needed = false;
  for (let index = 0; index < length; index += 1) {
    let peak = 0;
    for (const plane of planes) peak = Math.max(peak, Math.abs(plane[index]!));
    required[index] = peak > ceiling ? ceiling / peak : 1;
    needed ||= required[index]! < 1;
  }
  if (!needed) return;
  const window = Math.max(1, Math.round((rate * LOOK_AHEAD_MS) / 1000));
  const minimum = forward_minimum(required, window);
  const recovery = Math.exp(-1 / ((rate * RELEASE_MS) / 1000));
  let sum = window;
  const history = new Float32Array(window).fill(1);
  let applied = 1;
  for (let index = 0; index < length; index += 1) {
    const slot = index % window;
    sum += minimum[index]! - history[slot]!;
    history[slot] = minimum[index]!;
    const target = Math.min(sum / window, minimum[index]!);
    applied = target < applied ? target : target + (applied - target) * recovery;
    for (const plane of planes) plane[index] = plane[index]! * applied;
  }
}

/** Brings the planes to −16 LUFS (at most +12 dB, −30 dB), then limits the peaks; in place. */
export function normalize_loudness(planes: Float32Array[], rate: number): LoudnessReport {
  const inputLufs = integrated_loudness(planes, rate);
  if (inputLufs === -Infinity) return { inputLufs, gainDb: 0, outputLufs: inputLufs, outputPeakDbfs: peak_dbfs(planes) };
  const gainDb = Math.min(MAX_BOOST_DB, Math.max(MAX_CUT_DB, TARGET_LUFS - inputLufs));
  const factor = Math.pow(10, gainDb / 20);
  for (const plane of planes) for (let index = 0; index < plane.length; index += 1) plane[index] = plane[index]! * factor;
  limit_peaks(planes, rate);
  return { inputLufs, gainDb, outputLufs: integrated_loudness(planes, rate), outputPeakDbfs: peak_dbfs(planes) };
}
