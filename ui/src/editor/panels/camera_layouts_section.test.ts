import { describe, expect, it } from 'vitest';
import { cutout_note, CUTOUT_UNAVAILABLE } from './camera_layouts_section';

const ON_DEVICE = "The background is removed on this device; video never leaves the browser. The Size slider sets how large the presenter stands, and the bubble's side sets where.";

describe('cutout_note', () => {
  it.each([
    ['loading', `Loading background removal… ${ON_DEVICE}`],
    ['ready', ON_DEVICE],
    ['unavailable', CUTOUT_UNAVAILABLE],
  ] as const)('explains a %s cut-out', (status, text) => {
    expect(cutout_note(status)).toBe(text);
  });
});
