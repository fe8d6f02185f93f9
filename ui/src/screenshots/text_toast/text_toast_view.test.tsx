// @vitest-environment jsdom
import '../../common/testing/dom_setup';
import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeCore, type CommandHandler } from '../../desktop/testing/fake_core';
import { WindowProvider } from '../../desktop/window_context';
import { TextToastView } from './text_toast_view';

const qr = (payload: string) => ({ payload, symbology: 'QR', box: { x: 0, y: 0, width: 0.2, height: 0.2 } });

function draw(outcome: unknown, commands: Record<string, CommandHandler> = {}) {
  const core = new FakeCore({
    text_capture_result: () => outcome,
    close_text_toast: () => null,
    copy_text: () => null,
    open_barcode_link: () => null,
    ...commands,
  });
  render(
    <WindowProvider services={core.services()}>
      <TextToastView />
    </WindowProvider>,
  );
  return core;
}

beforeEach(() => vi.useFakeTimers({ shouldAdvanceTime: true }));
afterEach(() => vi.useRealTimers());

describe('the text toast window', { timeout: 30_000 }, () => {
  it('closes after 3.5 s unless the pointer rests on it, and only once', async () => {
    const core = draw({ result: { text: 'Hello', lines: [{}], barcodes: [], width: 1, height: 1 }, copied: 'text', error: null });
    await screen.findByText('Copied 1 line');
    fireEvent.pointerEnter(document.documentElement);
    await act(() => vi.advanceTimersByTimeAsync(10_000));
    expect(core.callsOf('close_text_toast')).toEqual([]);
    fireEvent.pointerLeave(document.documentElement);
    await act(() => vi.advanceTimersByTimeAsync(3_400));
    expect(core.callsOf('close_text_toast')).toEqual([]);
    await act(() => vi.advanceTimersByTimeAsync(200));
    fireEvent.keyDown(window, { key: 'Escape' });
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(core.callsOf('close_text_toast')).toHaveLength(1);
  });

  it('copies a code, marks its row for 1.5 s, and opens a web link before closing', async () => {
    const core = draw({
      result: { text: '', lines: [], barcodes: [qr('https://vantorix.example/x'), qr('ftp://files.example')], width: null, height: null },
      copied: 'barcode',
      error: null,
    });
    await screen.findByText('Copied QR code contents');
    expect(screen.getAllByRole('button', { name: 'Open' })).toHaveLength(1);
    fireEvent.click(screen.getAllByRole('button', { name: 'Copy' })[1]!);
    await screen.findByRole('button', { name: 'Copied' });
    expect(core.callsOf('copy_text')).toEqual([{ text: 'ftp://files.example' }]);
    await act(() => vi.advanceTimersByTimeAsync(1_600));
    expect(screen.queryByRole('button', { name: 'Copied' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Open' }));
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(core.callsOf('open_barcode_link')).toEqual([{ url: 'https://vantorix.example/x' }]);
    expect(core.callsOf('close_text_toast')).toHaveLength(1);
  });

  it('shows a failed copy or open as its error and stays open', async () => {
    const core = draw(
      { result: { text: '', lines: [], barcodes: [qr('https://a.example')], width: null, height: null }, copied: null, error: null },
      {
        copy_text: () => {
          throw 'Could not copy: the desktop did not answer';
        },
        open_barcode_link: () => {
          throw 'Could not open the link: no browser';
        },
      },
    );
    fireEvent.click(await screen.findByRole('button', { name: 'Copy' }));
    await screen.findByText('Could not copy: the desktop did not answer');
    fireEvent.click(screen.getByRole('button', { name: 'Open' }));
    await screen.findByText('Could not open the link: no browser');
    expect(core.callsOf('close_text_toast')).toEqual([]);
  });

  it('draws nothing and arms no timer without an outcome', async () => {
    const core = draw(null);
    await act(() => vi.advanceTimersByTimeAsync(60_000));
    expect(document.querySelector('[data-headline]')).toBeNull();
    expect(core.callsOf('close_text_toast')).toEqual([]);
  });

  it('renders recognised text as text', async () => {
    draw({ result: { text: '<img src=x onerror=alert(1)>', lines: [{}], barcodes: [], width: 1, height: 1 }, copied: 'text', error: null });
    await screen.findByText('<img src=x onerror=alert(1)>');
    expect(document.querySelector('img')).toBeNull();
  });
});
