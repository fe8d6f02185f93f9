import { afterEach, describe, expect, it, vi } from 'vitest';
import { LayerBitmaps } from './layer_bitmaps';

/** A stand-in for OffscreenCanvas whose context records where it was moved to. */
class FakeOffscreenCanvas {
  readonly moves: number[][] = [];
  constructor(
    readonly width: number,
    readonly height: number,
  ) {}
  getContext() {
    return { translate: (x: number, y: number) => this.moves.push([x, y]) };
  }
}

function frame_context(transform = { a: 1, b: 0, c: 0, d: 1, e: 0, f: 0 }) {
  const copies: { image: FakeOffscreenCanvas; x: number; y: number }[] = [];
  const context = {
    canvas: { width: 1920, height: 1080 },
    globalAlpha: 1,
    globalCompositeOperation: 'source-over',
    filter: 'none',
    getTransform: () => transform,
    drawImage: (image: FakeOffscreenCanvas, x: number, y: number) => copies.push({ image, x, y }),
  } as unknown as CanvasRenderingContext2D;
  return { context, copies };
}

describe('LayerBitmaps', () => {
  afterEach(() => vi.unstubAllGlobals());
  const owner = {};
  const bounds = () => ({ x: 100.6, y: 50.2, width: 200, height: 40 });

  it('paints a bitmap once per key on whole pixels and copies it onto every frame', () => {
    vi.stubGlobal('OffscreenCanvas', FakeOffscreenCanvas);
    const bitmaps = new LayerBitmaps();
    const { context, copies } = frame_context();
    const painted: unknown[] = [];
    const paint = (target: CanvasRenderingContext2D) => painted.push(target);
    bitmaps.draw(context, owner, 'a', paint, bounds);
    bitmaps.draw(context, owner, 'a', paint, bounds);
    expect(painted).toHaveLength(1);
    expect(painted[0]).not.toBe(context);
    const first = copies[0]!.image;
    expect([first.width, first.height, first.moves]).toEqual([201, 41, [[-100, -50]]]);
    expect(copies).toEqual([
      { image: first, x: 100, y: 50 },
      { image: first, x: 100, y: 50 },
    ]);
    bitmaps.draw(context, owner, 'b', paint, bounds);
    expect(painted).toHaveLength(2);
    expect(copies[2]!.image).not.toBe(first);
  });

  it('keeps a bitmap to the frame', () => {
    vi.stubGlobal('OffscreenCanvas', FakeOffscreenCanvas);
    const { context, copies } = frame_context();
    new LayerBitmaps().draw(context, owner, 'a', () => undefined, () => ({ x: -30, y: 1050, width: 100, height: 100 }));
    expect([copies[0]!.x, copies[0]!.y, copies[0]!.image.width, copies[0]!.image.height]).toEqual([0, 1050, 70, 30]);
  });

  it.each([
    ['an animating overlay (no key)', null, frame_context()],
    ['a scaled frame', 'a', frame_context({ a: 2, b: 0, c: 0, d: 2, e: 0, f: 0 })],
  ] as const)('paints %s directly', (_name, key, { context, copies }) => {
    vi.stubGlobal('OffscreenCanvas', FakeOffscreenCanvas);
    const painted: unknown[] = [];
    new LayerBitmaps().draw(context, owner, key, (target) => painted.push(target), bounds);
    expect(painted).toEqual([context]);
    expect(copies).toEqual([]);
  });

  it('paints directly where no canvas can be made', () => {
    const { context, copies } = frame_context();
    const painted: unknown[] = [];
    new LayerBitmaps().draw(context, owner, 'a', (target) => painted.push(target), bounds);
    expect(painted).toEqual([context]);
    expect(copies).toEqual([]);
  });
});
