import type { VideoCodec } from './export_formats';

/** One row of a codec's level table: the level and its limits per frame and per second. */
type LevelRow = readonly [level: number, perFrame: number, perSecond: number];

// H.264 counts macroblocks; 4.1 and the levels below 3.1 are left out on purpose.
const AVC_LEVELS: readonly LevelRow[] = [
  [31, 3_600, 108_000],
  [32, 5_120, 216_000],
  [40, 8_192, 245_760],
  [42, 8_704, 522_240],
  [50, 22_080, 589_824],
  [51, 36_864, 983_040],
  [52, 36_864, 2_073_600],
  [60, 139_264, 4_177_920],
  [61, 139_264, 8_355_840],
  [62, 139_264, 16_711_680],
];

// HEVC and VP9 count luma samples.
const HEVC_LEVELS: readonly LevelRow[] = [
  [93, 983_040, 33_177_600],
  [120, 2_228_224, 66_846_720],
  [123, 2_228_224, 133_693_440],
  [150, 8_912_896, 267_386_880],
  [153, 8_912_896, 534_773_760],
  [156, 8_912_896, 1_069_547_520],
  [180, 35_651_584, 1_069_547_520],
  [183, 35_651_584, 2_139_095_040],
];

const VP9_LEVELS: readonly LevelRow[] = [
  [31, 983_040, 36_864_000],
  [40, 2_228_224, 83_558_400],
  [41, 2_228_224, 160_432_128],
  [50, 8_912_896, 311_951_360],
  [51, 8_912_896, 588_251_136],
  [52, 8_912_896, 1_176_502_272],
  [60, 35_651_584, 1_176_502_272],
  [61, 35_651_584, 2_353_004_544],
];

function level_for(rows: readonly LevelRow[], perFrame: number, fps: number): number {
  const perSecond = perFrame * Math.max(1, fps);
  const row = rows.find(([, frameLimit, secondLimit]) => perFrame <= frameLimit && perSecond <= secondLimit);
  return (row ?? rows[rows.length - 1]!)[0];
}

export function avc_level(width: number, height: number, fps: number): number {
  const macroblocks = Math.ceil(Math.max(1, width) / 16) * Math.ceil(Math.max(1, height) / 16);
  return level_for(AVC_LEVELS, macroblocks, fps);
}

function hex_level(level: number): string {
  return level.toString(16).toUpperCase().padStart(2, '0');
}

/** The codec strings to try for a codec at a size and rate, in order. */
export function codec_strings(codec: VideoCodec, width: number, height: number, fps: number): string[] {
  if (codec === 'avc') {
    const level = hex_level(avc_level(width, height, fps));
    return [`avc1.6400${level}`, `avc1.4D00${level}`, `avc1.42E0${level}`];
  }
  const samples = Math.max(1, width) * Math.max(1, height);
  if (codec === 'hevc') return [`hvc1.1.6.L${level_for(HEVC_LEVELS, samples, fps)}.B0`];
  return [`vp09.00.${level_for(VP9_LEVELS, samples, fps)}.08`, 'vp09.00.10.08'];
}
