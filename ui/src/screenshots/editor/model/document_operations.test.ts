import { describe, expect, it } from 'vitest';
import {
  add_annotation,
  crop_rect,
  default_redact_strength,
  fit_aspect_rect,
  output_size,
  remove_annotation,
  set_crop,
  set_resize,
  step_numbers,
  update_annotation,
} from './document_operations';
import type { ScreenshotAnnotation, StepAnnotation } from './document_types';
import { new_screenshot_document } from './screenshot_document';

const base = new_screenshot_document(1000, 800);
const step = (id: string): StepAnnotation => ({ id, kind: 'step', at: { x: 10, y: 10 }, color: '#ff2d55', size: 40 });

describe('crop and output size', () => {
  it('stores a crop over the whole picture as none and always clears the output size', () => {
    const cropped = set_resize(set_crop(base, { x: 10.2, y: 0, width: 500, height: 400 }), { width: 250, height: 200 });
    expect(cropped.crop).toEqual({ x: 10, y: 0, width: 501, height: 400 });
    expect(output_size(cropped)).toEqual({ width: 250, height: 200 });
    const whole = set_crop(cropped, { x: -5, y: -5, width: 2000, height: 2000 });
    expect(whole.crop).toBeNull();
    expect(whole.resize).toBeNull();
    expect(crop_rect(whole)).toEqual({ x: 0, y: 0, width: 1000, height: 800 });
    expect(set_crop(cropped, cropped.crop).resize).toBeNull();
  });

  it.each([
    ['equal to the crop', { width: 501, height: 400 }, null],
    ['rounded to the crop', { width: 500.6, height: 399.5 }, null],
    ['clamped', { width: 0, height: 99999 }, { width: 1, height: 16384 }],
    ['none', null, null],
  ])('stores an output size %s as %o', (_name, size, expected) => {
    const cropped = set_crop(base, { x: 10, y: 0, width: 501, height: 400 });
    expect(set_resize(cropped, size).resize).toEqual(expected);
  });

  it('returns the same document when nothing changes, so no undo step follows', () => {
    expect(set_crop(base, null)).toBe(base);
    expect(set_resize(base, { width: 1000, height: 800 })).toBe(base);
    expect(update_annotation(base, 'missing', () => step('x'))).toBe(base);
    expect(remove_annotation(base, 'missing')).toBe(base);
    const with_step = add_annotation(base, step('a'));
    expect(update_annotation(with_step, 'a', (annotation) => annotation)).toBe(with_step);
  });
});

describe('annotations', () => {
  it('renumbers the steps when one is removed', () => {
    let document = base;
    for (const id of ['s1', 's2', 's3']) document = add_annotation(document, step(id));
    document = add_annotation(document, { id: 'arrow', kind: 'arrow', from: { x: 0, y: 0 }, to: { x: 1, y: 1 }, color: '#fff', stroke: 4 });
    expect([...step_numbers(document)]).toEqual([['s1', 1], ['s2', 2], ['s3', 3]]);
    expect([...step_numbers(remove_annotation(document, 's1'))]).toEqual([['s2', 1], ['s3', 2]]);
  });

  it('holds at most 500 annotations', () => {
    const full = { ...base, annotations: Array.from({ length: 500 }, (_, i): ScreenshotAnnotation => step(`s${i}`)) };
    expect(add_annotation(full, step('one-more'))).toBe(full);
  });
});

describe('fit_aspect_rect', () => {
  const bounds = { x: 0, y: 0, width: 1000, height: 800 };
  it.each([
    ['a square in the whole picture', 1, bounds, { x: 100, y: 0, width: 800, height: 800 }],
    ['16:9 in the whole picture', 16 / 9, bounds, { x: 0, y: 118.75, width: 1000, height: 562.5 }],
    ['a tall shape kept inside at the edge', 9 / 16, { x: 900, y: 0, width: 100, height: 800 }, { x: 900, y: 311.111111, width: 100, height: 177.777778 }],
    ['a square moved back inside', 1, { x: 950, y: 700, width: 200, height: 200 }, { x: 800, y: 600, width: 200, height: 200 }],
  ])('fits %s', (_name, ratio, current, expected) => {
    const fitted = fit_aspect_rect(bounds, ratio, current);
    const rounded = Object.fromEntries(Object.entries(fitted).map(([key, value]) => [key, Math.round(value * 1e6) / 1e6]));
    expect(rounded).toEqual(expected);
  });
});

describe('default_redact_strength', () => {
  it.each([
    [100, 100, 'pixelate', 8],
    [2880, 1800, 'pixelate', 20],
    [2880, 1800, 'blur', 40],
    [0, 0, 'blur', 16],
  ] as const)('%i × %i %s starts at %i', (width, height, mode, expected) => {
    expect(default_redact_strength(width, height, mode)).toBe(expected);
  });
});
