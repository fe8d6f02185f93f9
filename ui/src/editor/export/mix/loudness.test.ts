import { describe, expect, it } from 'vitest';
import { integrated_loudness, limit_peaks, normalize_loudness } from './loudness';

const RATE = 48_000;

function sine(seconds: number, amplitude: number, hz = 1000): Float32Array {
  return Float32Array.from({ length: seconds * RATE }, (_, i) => amplitude * Math.sin((2 * Math.PI * hz * i) / RATE));
}

describe('loudness', () => {
  it('measures a full-scale 1 kHz sine in one channel at about −3 LUFS', () => {
    // The reference figure of BS.1770 for a 0 dBFS 997 Hz sine in one channel is −3.01 LKFS.
    expect(integrated_loudness([sine(3, 1, 997)], RATE)).toBeCloseTo(-3.01, 1);
  });

  it('gates out silence so a pause does not lower the loudness', () => {
    const tone = sine(2, 0.1);
    const withPause = new Float32Array(tone.length * 2);
    withPause.set(tone);
    // Only the blocks that straddle the end of the tone lower it a little; ungated it would lose 3 dB.
    const alone = integrated_loudness([tone], RATE);
    expect(Math.abs(integrated_loudness([withPause], RATE) - alone)).toBeLessThan(0.5);
  });

  it('brings a quiet tone to −16 LUFS and limits to the ceiling; a loud one is cut', () => {
    const quiet = [sine(3, 0.01), sine(3, 0.01)];
    const report = normalize_loudness(quiet, RATE);
    expect(report.gainDb).toBe(12);
    const moderate = normalize_loudness([sine(3, 0.05), sine(3, 0.05)], RATE);
    expect(moderate.gainDb).toBeCloseTo(10.02, 1);
    expect(moderate.outputLufs).toBeCloseTo(-16, 1);
    const loud = [sine(3, 0.9), sine(3, 0.9)];
    const cut = normalize_loudness(loud, RATE);
    expect(cut.outputLufs).toBeCloseTo(-16, 0);
    expect(cut.outputPeakDbfs).toBeLessThanOrEqual(-1 + 0.01);
  });

  it('limits a sudden peak to the ceiling already at its first sample', () => {
    const plane = new Float32Array(RATE).fill(0.2);
    plane.fill(2, 24_000, 24_100);
    limit_peaks([plane], RATE);
    const ceiling = Math.pow(10, -1 / 20);
    expect(Math.max(...plane)).toBeLessThanOrEqual(ceiling + 1e-6);
    // The look-ahead lowers the gain before the peak; long after it the level has recovered.
    expect(plane[23_990]!).toBeLessThan(0.2);
    expect(plane[47_000]!).toBeCloseTo(0.2, 3);
  });
});
