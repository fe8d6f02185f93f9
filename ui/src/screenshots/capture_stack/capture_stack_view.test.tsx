// @vitest-environment jsdom
import '../../common/testing/dom_setup';
import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeCore } from '../../desktop/testing/fake_core';
import { WindowProvider } from '../../desktop/window_context';
import { CaptureStackView } from './capture_stack_view';

const shot = (id: string, patch: Record<string, unknown> = {}) => ({
  capture: { id, kind: 'screenshot', path: `/s/${id}.png`, projectId: null, title: id, width: 800, height: 500, durationMs: null, thumbnail: null, createdAt: 1, displayId: null, makingGif: false, ...patch },
  pinned: false,
});

function draw(view: unknown) {
  const core = new FakeCore({
    capture_stack_view: () => view,
    set_capture_stack_size: () => null,
    close_capture_card: () => null,
    pin_capture_card: () => null,
    capture_gif_ready: () => null,
  });
  render(
    <WindowProvider services={core.services()}>
      <CaptureStackView />
    </WindowProvider>,
  );
  return core;
}

beforeEach(() => {
  vi.useFakeTimers({ shouldAdvanceTime: true });
  globalThis.ResizeObserver ??= class {
    observe() {}
    disconnect() {}
    unobserve() {}
  } as unknown as typeof ResizeObserver;
});
afterEach(() => vi.useRealTimers());

describe('the capture stack window', { timeout: 30_000 }, () => {
  it('closes an idle unpinned card after the delay, counted again once the pointer leaves', async () => {
    const core = draw({ cards: [shot('a')], settings: { corner: 'bottom-right', autoDismissSeconds: 10 }, collapsed: false });
    const card = await screen.findByText('a');
    const box = card.closest('[data-capture-card]')!;
    await act(() => vi.advanceTimersByTimeAsync(9_000));
    fireEvent.pointerEnter(box);
    await act(() => vi.advanceTimersByTimeAsync(20_000));
    expect(core.callsOf('close_capture_card')).toEqual([]);
    fireEvent.pointerLeave(box);
    await act(() => vi.advanceTimersByTimeAsync(9_900));
    expect(core.callsOf('close_capture_card')).toEqual([]);
    await act(() => vi.advanceTimersByTimeAsync(200));
    expect(core.callsOf('close_capture_card')).toEqual([{ id: 'a' }]);
    expect(screen.queryByText('a')).toBeNull();
  });

  it('grows the window for an open card menu so the menu fits whole, and gives the room back when it closes', async () => {
    const core = draw({ cards: [{ ...shot('m'), pinned: true }], settings: { corner: 'bottom-right', autoDismissSeconds: 0 }, collapsed: false });
    const card = (await screen.findByText('m')).closest('[data-capture-card]')!;
    const heights = () => core.callsOf('set_capture_stack_size').map((call) => call.height);
    const cardHeight = heights().at(-1);
    // jsdom's window is 768 high: a pointer at y 700 stands 68 above the bottom edge; seven rows of 32 and the panel's 20.
    fireEvent.contextMenu(card, { clientX: 40, clientY: 700 });
    await screen.findByRole('menu', { name: 'Capture options' });
    expect(heights().at(-1)).toBe(68 + 7 * 32 + 20);
    fireEvent.keyDown(screen.getByRole('menu'), { key: 'Escape' });
    await act(() => vi.advanceTimersByTimeAsync(50));
    expect(screen.queryByRole('menu')).toBeNull();
    expect(heights().at(-1)).toBe(cardHeight);
  });

  it('closes the card under the pointer on Escape, and none without one', async () => {
    const core = draw({ cards: [shot('a'), shot('b')], settings: { corner: 'bottom-right', autoDismissSeconds: 0 }, collapsed: false });
    const second = (await screen.findByText('b')).closest('[data-capture-card]')!;
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(core.callsOf('close_capture_card')).toEqual([]);
    fireEvent.pointerEnter(second);
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(core.callsOf('close_capture_card')).toEqual([{ id: 'b' }]);
    expect(screen.queryByText('b')).toBeNull();
    screen.getByText('a');
    // The closed card was the one under the pointer: a second Escape closes nothing more.
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(core.callsOf('close_capture_card')).toHaveLength(1);
  });

  it('never closes a pinned card by itself', async () => {
    const core = draw({ cards: [{ ...shot('p'), pinned: true }], settings: { corner: 'bottom-right', autoDismissSeconds: 10 }, collapsed: false });
    await screen.findByText('p');
    await act(() => vi.advanceTimersByTimeAsync(60_000));
    expect(core.callsOf('close_capture_card')).toEqual([]);
  });

  it('follows the core, shows the pill while collapsed and pulses on a new card', async () => {
    const core = draw({ cards: [shot('a')], settings: { corner: 'bottom-right', autoDismissSeconds: 0 }, collapsed: true });
    const pill = await screen.findByRole('button', { name: 'Show 1 capture' });
    act(() => core.emit('capture-stack-changed', { cards: [shot('a'), shot('b')], settings: { corner: 'bottom-right', autoDismissSeconds: 0 }, collapsed: true }));
    expect(pill.getAttribute('aria-label')).toBe('Show 2 captures');
    expect(pill.className).toContain('animate-pulse');
    await act(() => vi.advanceTimersByTimeAsync(1_500));
    expect(pill.className).not.toContain('animate-pulse');
  });

  it('turns a GIF card of more than five minutes into a video card with the reason', async () => {
    const core = draw({
      cards: [shot('g', { kind: 'gif', path: '/lib/p/rec.mp4', projectId: 'p', durationMs: 300_001, makingGif: true })],
      settings: { corner: 'bottom-right', autoDismissSeconds: 0 },
      collapsed: false,
    });
    await screen.findByText('GIFs stop at 5 minutes. The recording is saved as an MP4 instead.');
    expect(core.callsOf('capture_gif_ready')).toEqual([{ id: 'g', path: null }]);
  });
});
