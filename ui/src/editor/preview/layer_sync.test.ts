import { describe, expect, it } from 'vitest';
import { layer_correction } from './layer_sync';

describe('keeping a layer in step with the primary video', () => {
  it.each([
    { name: 'a seeking layer waits', layer: 3, primary: 1, seeking: true, force: false, expected: { kind: 'wait' } },
    { name: 'a far layer seeks', layer: 3.6, primary: 3, seeking: false, force: false, expected: { kind: 'seek', toS: 3, rate: 1 } },
    { name: 'a ready layer is forced', layer: 3, primary: 3.01, seeking: false, force: true, expected: { kind: 'seek', toS: 3.01, rate: 1 } },
    { name: 'a close layer keeps the rate', layer: 3.02, primary: 3, seeking: false, force: false, expected: { kind: 'rate', rate: 1 } },
    { name: 'a layer ahead slows', layer: 3.1, primary: 3, seeking: false, force: false, expected: { kind: 'rate', rate: 0.94 } },
    { name: 'a layer far behind speeds up at most 0.12', layer: 2.6, primary: 3, seeking: false, force: false, expected: { kind: 'rate', rate: 1.12 } },
  ] as const)('$name', ({ layer, primary, seeking, force, expected }) => {
    const correction = layer_correction(layer, primary, 1, seeking, force);
    if (correction.kind === 'rate' && expected.kind === 'rate') expect(correction.rate).toBeCloseTo(expected.rate, 6);
    else expect(correction).toEqual(expected);
  });
});
