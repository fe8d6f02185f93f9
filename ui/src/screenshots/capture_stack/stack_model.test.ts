import { describe, expect, it } from 'vitest';
import {
  auto_dismiss_delay,
  card_menu,
  classify_gesture,
  dismiss_choices,
  gif_file_name,
  gif_refusal,
  preview_height,
  read_stack_view,
  share_action,
} from './stack_model';
import { read_gif_settings } from '../../render/gif/gif_settings';

describe('preview_height', () => {
  it.each([
    [0, 600, 145],
    [800, 0, 145],
    [1600, 900, 131],
    [100, 2000, 168],
    [2000, 100, 84],
  ])('%i × %i gives %i px', (width, height, expected) => {
    expect(preview_height(width, height)).toBe(expected);
  });
});

describe('classify_gesture', () => {
  const from = { x: 100, y: 100 };
  it.each([
    [{ x: 105, y: 100 }, 'none'],
    [{ x: 100, y: 105 }, 'none'],
    [{ x: 100, y: 107 }, 'collapse'],
    [{ x: 107, y: 100 }, 'drag'],
    [{ x: 100, y: 93 }, 'drag'],
    // Down, but not steeply enough: a drag.
    [{ x: 110, y: 114 }, 'drag'],
    [{ x: 110, y: 116 }, 'collapse'],
  ] as const)('to %o is %s', (to, expected) => {
    expect(classify_gesture(from, to)).toBe(expected);
  });
});

describe('gif_file_name', () => {
  it.each([
    ['/lib/p/Quick Recording.mp4', 'Quick-Recording.gif'],
    ['/lib/p/demo.MP4', 'demo.gif'],
    ['/lib/p/..mp4', 'Vantorix-Recording.gif'],
    ['/lib/p/-Été: 2024-.mp4', 'Été-2024.gif'],
  ])('%s gives %s', (path, expected) => {
    expect(gif_file_name(path)).toBe(expected);
  });
});

describe('share_action and the card menu', () => {
  it.each([
    [{ kind: 'gif', shareLink: 'https://v.example/s/1', hasPublished: true }, null],
    [{ kind: 'screenshot', shareLink: 'https://v.example/s/1', hasPublished: null }, 'copy'],
    [{ kind: 'screenshot', shareLink: null, hasPublished: null }, 'upload'],
    [{ kind: 'studio', shareLink: null, hasPublished: false }, 'export'],
    [{ kind: 'studio', shareLink: null, hasPublished: true }, 'upload'],
    [{ kind: 'video', shareLink: null, hasPublished: false }, 'upload'],
  ] as const)('%o shares by %s', (facts, expected) => {
    expect(share_action(facts)).toBe(expected);
  });

  it('lists the entries in their order, each on its terms', () => {
    const texts = (facts: Parameters<typeof card_menu>[0]) => card_menu(facts).map((entry) => entry.text);
    expect(
      texts({ kind: 'screenshot', shareLink: 'https://v.example/s/1', hasPublished: null, canEdit: true, pinned: false, hasSavedCopy: true, revealLabel: 'Show in folder' }),
    ).toEqual(['Copy', 'Save As…', 'Annotate', 'Copy Link', 'Open Link', 'Show in folder', 'Show in folder (Saved Copy)', 'Pin', 'Close']);
    expect(texts({ kind: 'gif', shareLink: null, hasPublished: null, canEdit: true, pinned: true, hasSavedCopy: false, revealLabel: 'Show in Explorer' })).toEqual([
      'Copy',
      'Save As…',
      'Open in Studio',
      'Show in Explorer',
      'Unpin',
      'Close',
    ]);
  });
});

describe('auto_dismiss_delay', () => {
  const idle = { pinned: false, hovered: false, busy: false, makingGif: false };
  it('waits only for idle unpinned cards, and never with 0', () => {
    expect(auto_dismiss_delay({ corner: 'bottom-right', autoDismissSeconds: 10 }, idle)).toBe(10000);
    expect(auto_dismiss_delay({ corner: 'bottom-right', autoDismissSeconds: 0 }, idle)).toBeNull();
    for (const held of ['pinned', 'hovered', 'busy', 'makingGif'] as const) {
      expect(auto_dismiss_delay({ corner: 'bottom-right', autoDismissSeconds: 10 }, { ...idle, [held]: true })).toBeNull();
    }
  });
});

describe('dismiss_choices', () => {
  it('labels the choices and keeps an unusual stored value', () => {
    expect(dismiss_choices(30).map((c) => c.label)).toEqual([
      'Never (close them yourself)',
      'After 10 seconds',
      'After 30 seconds',
      'After 1 minute',
      'After 2 minutes',
    ]);
    expect(dismiss_choices(600).map((c) => c.label).at(-1)).toBe('After 10 minutes');
    expect(dismiss_choices(45).map((c) => c.seconds)).toEqual([0, 10, 30, 45, 60, 120]);
  });
});

describe('read_stack_view', () => {
  it('reads the core view and leaves out malformed cards', () => {
    const view = read_stack_view({
      cards: [
        { capture: { id: 'a', kind: 'screenshot', path: '/s/a.png', title: 'A', width: 10, height: 5, createdAt: 1, makingGif: false }, pinned: true },
        { capture: { id: 'b', kind: 'slideshow', path: '/x', title: 'B' }, pinned: false },
        { pinned: false },
      ],
      settings: { corner: 'bottom-left', autoDismissSeconds: 30 },
      collapsed: true,
    });
    expect(view?.cards.map((c) => [c.capture.id, c.pinned])).toEqual([['a', true]]);
    expect(view?.settings.corner).toBe('bottom-left');
    expect(view?.collapsed).toBe(true);
    expect(read_stack_view(null)).toBeNull();
    expect(read_stack_view({ cards: 'x' })).toBeNull();
  });
});

describe('GIF settings and limits', () => {
  it.each([
    [null, { fps: 15, maxWidth: 800, loop: 'forever', quality: 'best' }],
    ['not json', { fps: 15, maxWidth: 800, loop: 'forever', quality: 'best' }],
    ['{"fps":60,"maxWidth":50.4,"loop":250,"quality":"smaller"}', { fps: 30, maxWidth: 120, loop: 100, quality: 'smaller' }],
    ['{"fps":9.6,"loop":"once"}', { fps: 10, maxWidth: 800, loop: 'once', quality: 'best' }],
  ])('%s reads as %o', (text, expected) => {
    expect(read_gif_settings(text)).toEqual(expected);
  });

  it('makes GIFs of five minutes but not a millisecond more', () => {
    expect(gif_refusal(300000)).toBeNull();
    expect(gif_refusal(300001)).toBe('GIFs stop at 5 minutes. The recording is saved as an MP4 instead.');
  });
});
