import { describe, expect, it } from 'vitest';
import { create_annotation_ids } from './annotation_ids';
import type { ScreenshotAnnotation, ScreenshotDocument } from './document_types';
import { new_screenshot_document, normalize_screenshot_document } from './screenshot_document';

const ids = () => create_annotation_ids(() => 0);
const picture = { width: 1000, height: 800 };

function read(fields: Record<string, unknown>, size: { width: number; height: number } | null = picture): ScreenshotDocument | null {
  return normalize_screenshot_document({ version: 1, width: 1000, height: 800, ...fields }, size, ids());
}

function one(annotation: Record<string, unknown>): ScreenshotAnnotation | undefined {
  return read({ annotations: [annotation] })?.annotations[0];
}

describe('normalize_screenshot_document', () => {
  it('reads a new document back as it was written, from an object or its JSON text', () => {
    const fresh = new_screenshot_document(999.6, 0.2);
    expect(fresh).toEqual({ version: 1, width: 1000, height: 1, annotations: [], crop: null, resize: null, background: null, spotlightDim: 0.6 });
    expect(normalize_screenshot_document(JSON.stringify(fresh), { width: 1000, height: 1 })).toEqual(fresh);
    expect(normalize_screenshot_document(fresh, null)).toEqual(fresh);
  });

  it.each([
    ['another version', { version: 2, width: 1000, height: 800 }],
    ['a version given as text', { version: '1', width: 1000, height: 800 }],
    ['a picture one pixel wider', { version: 1, width: 1001, height: 800 }],
    ['a side of 0', { version: 1, width: 0, height: 800 }],
    ['a side above 100000', { version: 1, width: 100001, height: 800 }],
    ['a side that is not a number', { version: 1, width: '1000', height: 800 }],
    ['an array', [1, 2]],
    ['null', null],
    ['text that is not JSON', '{"version": 1'],
    ['JSON text of a number', '42'],
  ])('rejects %s', (_name, input) => {
    expect(normalize_screenshot_document(input, picture, ids())).toBeNull();
  });

  it('rounds its sides, and without a picture takes any size in range', () => {
    expect(normalize_screenshot_document({ version: 1, width: 999.5, height: 800.4 }, picture)?.width).toBe(1000);
    expect(normalize_screenshot_document({ version: 1, width: 100000, height: 1 }, null)?.width).toBe(100000);
  });

  it.each([
    ['missing', undefined, null],
    ['the whole picture', { x: 0, y: 0, width: 1000, height: 800 }, null],
    ['empty', { x: 10, y: 10, width: 0, height: 50 }, null],
    ['outside the picture', { x: 1200, y: 10, width: 50, height: 50 }, null],
    ['cut to whole pixels outwards', { x: 10.6, y: 20.2, width: 100.1, height: 50.5 }, { x: 10, y: 20, width: 101, height: 51 }],
    ['spanned backwards', { x: 200, y: 300, width: -100, height: -50 }, { x: 100, y: 250, width: 100, height: 50 }],
    ['reaching past the picture', { x: -50, y: 700, width: 200, height: 500 }, { x: 0, y: 700, width: 150, height: 100 }],
    ['not a rectangle', { x: 1, y: 2 }, null],
  ])('reads a crop that is %s', (_name, crop, expected) => {
    expect(read({ crop })?.crop).toEqual(expected);
  });

  it.each([
    ['rounded', { width: 640.4, height: 399.6 }, { width: 640, height: 400 }],
    ['clamped', { width: 0, height: 20000 }, { width: 1, height: 16384 }],
    ['with a side missing', { width: 300 }, { width: 300, height: 1 }],
    ['not an object', 'big', null],
  ])('reads a resize %s', (_name, resize, expected) => {
    expect(read({ resize })?.resize).toEqual(expected);
  });

  it.each([
    [undefined, 0.6],
    ['dark', 0.6],
    [-1, 0],
    [2, 0.95],
    [0.3, 0.3],
  ])('reads spotlightDim %s as %s', (spotlightDim, expected) => {
    expect(read({ spotlightDim })?.spotlightDim).toBe(expected);
  });

  it('reads only the first 500 annotations and drops those that cannot be used', () => {
    const step = { id: 's', kind: 'step', at: { x: 5, y: 5 } };
    const document = read({ annotations: [{ kind: 'sticker' }, 7, ...Array.from({ length: 600 }, (_, i) => ({ ...step, id: `s${i}` }))] });
    expect(document?.annotations).toHaveLength(498);
    expect(read({ annotations: 'none' })?.annotations).toEqual([]);
  });
});

describe('reading annotations', () => {
  it.each([
    ['a valid id is kept', 'keep_this-1', true],
    ['an id with a space gets a new one', 'has space', false],
    ['an id of 65 characters gets a new one', 'x'.repeat(65), false],
    ['a number gets a new one', 12, false],
  ])('%s', (_name, id, kept) => {
    const annotation = one({ id, kind: 'arrow', from: { x: 0, y: 0 }, to: { x: 10, y: 10 } });
    if (kept) expect(annotation?.id).toBe(id);
    // "a", the time (0 here) and the count in base 36, then 8 random characters.
    else expect(annotation?.id).toMatch(/^a01[0-9a-z]{8}$/);
  });

  it.each([
    ['an upper-case three-digit colour in lower case', ' #ABC ', 'arrow', '#abc'],
    ['six digits', '#0A84FF', 'arrow', '#0a84ff'],
    ['a colour given by name as the default', 'red', 'arrow', '#ff2d55'],
    ['eight digits as the default', '#ff2d5580', 'arrow', '#ff2d55'],
    ["a highlighter's default", 'yellow', 'highlight', '#ffe14d'],
  ])('reads %s', (_name, color, kind, expected) => {
    const shape = kind === 'highlight' ? { points: [{ x: 1, y: 1 }] } : { from: { x: 0, y: 0 }, to: { x: 5, y: 5 } };
    expect(one({ id: 'c', kind, color, ...shape })).toMatchObject({ color: expected });
  });

  it.each([
    ['stroke', { kind: 'line', from: { x: 0, y: 0 }, to: { x: 1, y: 1 } }, 'stroke', [[undefined, 6], [0, 1], [9999, 250], [12, 12]]],
    ['text size', { kind: 'text', at: { x: 0, y: 0 }, text: 'Hi' }, 'size', [[undefined, 28], [1, 6], [9999, 1000 / 3]]],
    ['step size', { kind: 'step', at: { x: 0, y: 0 } }, 'size', [[undefined, 40], [2, 8], [9999, 250]]],
    ['redaction strength', { kind: 'redact', rect: { x: 0, y: 0, width: 9, height: 9 } }, 'strength', [[undefined, 12], [1, 2], [999, 256]]],
  ] as const)('clamps the %s', (_name, base, key, rows) => {
    for (const [given, expected] of rows) {
      expect(one({ id: 'n', ...base, [key]: given })).toMatchObject({ [key]: expected });
    }
  });

  it.each([
    ['a text of spaces only', { kind: 'text', at: { x: 1, y: 1 }, text: '   \n ' }],
    ['a text without text', { kind: 'text', at: { x: 1, y: 1 } }],
    ['a line without its end', { kind: 'line', from: { x: 1, y: 1 } }],
    ['a point that is not finite', { kind: 'step', at: { x: Number.NaN, y: 1 } }],
    ['a stroke with no valid point', { kind: 'pen', points: [{ x: 'a', y: 1 }, null] }],
    ['a rectangle without its size', { kind: 'rect', rect: { x: 1, y: 1 } }],
    ['an unknown kind', { kind: 'emoji', at: { x: 1, y: 1 } }],
  ])('drops %s', (_name, annotation) => {
    expect(one({ id: 'x', ...annotation })).toBeUndefined();
  });

  it('keeps points in reach of the picture, the first 5000 of a stroke, and 2000 characters of text', () => {
    expect(one({ id: 'l', kind: 'line', from: { x: -5000, y: 9999 }, to: { x: 3, y: 4 } })).toMatchObject({ from: { x: -1000, y: 1600 } });
    const points = [{ x: 'bad', y: 0 }, ...Array.from({ length: 6000 }, (_, i) => ({ x: i % 1000, y: 1 }))];
    expect((one({ id: 'p', kind: 'pen', points }) as unknown as { points: unknown[] }).points).toHaveLength(4999);
    expect((one({ id: 't', kind: 'text', at: { x: 0, y: 0 }, text: 'é'.repeat(2500) }) as unknown as { text: string }).text).toHaveLength(2000);
  });

  it('reads modes, shapes and flags only from their exact values', () => {
    const rect = { x: 0, y: 0, width: 10, height: 10 };
    expect(one({ id: 'r', kind: 'redact', rect, mode: 'Blur' })).toMatchObject({ mode: 'pixelate' });
    expect(one({ id: 'r', kind: 'redact', rect, mode: 'blur' })).toMatchObject({ mode: 'blur' });
    expect(one({ id: 's', kind: 'spotlight', rect, shape: 'circle' })).toMatchObject({ shape: 'rect' });
    expect(one({ id: 'e', kind: 'ellipse', rect, fill: 'yes' })).toMatchObject({ fill: false });
    expect(one({ id: 't', kind: 'text', at: { x: 0, y: 0 }, text: 'a', pill: true })).toMatchObject({ pill: true });
    // Sizes of 3 × the picture at most, spanned backwards turned around.
    expect(one({ id: 'q', kind: 'rect', rect: { x: 100, y: 100, width: 99999, height: -40 } })).toMatchObject({
      rect: { x: 100, y: 60, width: 3000, height: 40 },
    });
  });
});

describe('reading backgrounds', () => {
  const background = (fields: Record<string, unknown>) => read({ background: fields })?.background;
  const gradient = { kind: 'gradient', colors: ['#111', '#222'] };

  it('clamps every value and reads unknown aspects as auto', () => {
    expect(background({ backdrop: gradient, padding: 9, inset: -1, autoBalance: 'true', shadow: 2, radius: 100, aspect: '2:1' })).toEqual({
      backdrop: { kind: 'gradient', colors: ['#111', '#222'], angle: 135 },
      padding: 0.5,
      inset: 0,
      autoBalance: false,
      shadow: 1,
      radius: 80,
      aspect: 'auto',
    });
    expect(background({ backdrop: gradient, aspect: '9:16', autoBalance: true })).toMatchObject({ padding: 0.12, shadow: 0.6, radius: 18, aspect: '9:16', autoBalance: true });
  });

  it.each([
    ['a colour of four digits', { kind: 'color', color: ' #ABCD ' }, { kind: 'color', color: '#abcd' }],
    ['a colour by name', { kind: 'color', color: 'white' }, null],
    ['a gradient with bad colours dropped and four kept', { kind: 'gradient', colors: ['#1', '#111', 'x', '#222', '#333', '#444', '#555'], angle: -90 },
      { kind: 'gradient', colors: ['#111', '#222', '#333', '#444'], angle: 270 }],
    ['a gradient angle past a turn', { kind: 'gradient', colors: ['#111', '#222'], angle: 725 }, { kind: 'gradient', colors: ['#111', '#222'], angle: 5 }],
    ['a gradient of one colour', { kind: 'gradient', colors: ['#111', 'nope'] }, null],
    ['a known wallpaper', { kind: 'wallpaper', id: 'tide' }, { kind: 'wallpaper', id: 'tide' }],
    ['an unknown wallpaper', { kind: 'wallpaper', id: 'beach' }, null],
    ['a blurred tint that is unknown', { kind: 'blurred', tint: 'sepia' }, { kind: 'blurred', tint: 'none' }],
    ['an image', { kind: 'image', imageId: 'img_1-x' }, { kind: 'image', imageId: 'img_1-x', color: '#18181b' }],
    ['an image without a valid id', { kind: 'image', imageId: 'a/b', color: '#fff' }, { kind: 'color', color: '#fff' }],
    ['no backdrop', undefined, null],
  ])('reads %s', (_name, backdrop, expected) => {
    const read_background = background({ backdrop });
    expect(read_background ? read_background.backdrop : null).toEqual(expected);
  });
});
