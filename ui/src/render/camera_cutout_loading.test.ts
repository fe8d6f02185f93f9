// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

// The segmentation library as a web view may give it: segmenters whose first picture fails where
// the view lacks what the runtime needs, by delegate.
const created: string[] = [];
let failing = new Set<string>();
vi.mock('@mediapipe/tasks-vision', () => ({
  FilesetResolver: { forVisionTasks: (folder: string) => Promise.resolve({ folder }) },
  ImageSegmenter: {
    createFromOptions: (_fileset: unknown, options: { baseOptions: { delegate: string } }) => {
      const delegate = options.baseOptions.delegate;
      created.push(delegate);
      return Promise.resolve({
        segment: () => {
          if (failing.has(delegate)) throw new TypeError("undefined is not an object (evaluating 'GLctx.activeTexture')");
        },
        close: () => undefined,
      });
    },
  },
}));

describe('loading the cut-out segmenter', () => {
  beforeEach(() => {
    vi.resetModules();
    created.length = 0;
  });
  afterEach(() => vi.restoreAllMocks());

  it.each([
    ['works on the CPU', [], ['CPU'], true],
    ['fails its first picture on the CPU but not on the GPU', ['CPU'], ['CPU', 'GPU'], true],
    ['fails its first picture everywhere', ['CPU', 'GPU'], ['CPU', 'GPU'], false],
  ])('keeps a segmenter that %s only once it segmented a picture', async (_name, fails, delegates, ready) => {
    failing = new Set(fails);
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const { get_cutout_renderer, CUTOUT_UNAVAILABLE_WARNING } = await import('./camera_cutout');
    const renderer = await get_cutout_renderer();
    expect(renderer !== null).toBe(ready);
    expect(created).toEqual(delegates);
    if (!ready) expect(warn).toHaveBeenCalledWith(CUTOUT_UNAVAILABLE_WARNING, expect.any(TypeError));
  });
});
