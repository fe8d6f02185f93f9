import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { CapturePrefWriter } from '../common/capture_pref_writer';
import { SafeStorage } from '../common/safe_storage';
import { MemoryStorage } from '../common/testing/memory_storage';
import { sync_capture_prefs } from './capture_prefs_sync';
import { DEFAULT_PLATFORM_INFO } from './platform_info';
import { startWindow } from './window_start';

interface Call {
  readonly command: string;
  readonly args: object;
  readonly at: number;
}

/** One window's surroundings: its storage, the core's answer to the read, and what it sent. */
function windowWith(local: Record<string, string>, answer: () => Promise<unknown>) {
  const memory = new MemoryStorage(local);
  const storage = new SafeStorage(() => memory);
  const writer = new CapturePrefWriter(storage);
  const calls: Call[] = [];
  const storageHandlers: ((key: string | null, text: string | null) => void)[] = [];
  const invoke = (command: string, args: object): Promise<unknown> => {
    calls.push({ command, args, at: Date.now() });
    return command === 'get_capture_prefs' ? answer() : Promise.reject('Too many capture settings');
  };
  const sync = () =>
    sync_capture_prefs({ invoke, storage, writer, onStorageChange: (handler) => storageHandlers.push(handler) });
  const updates = () => calls.filter((call) => call.command === 'update_capture_prefs');
  const storageChange = (key: string | null, text: string | null) => storageHandlers.forEach((h) => h(key, text));
  return { memory, writer, sync, updates, storageChange };
}

/** Runs the window's sync to its end with the core answering at once. */
async function synced(win: ReturnType<typeof windowWith>): Promise<void> {
  const done = win.sync();
  await vi.advanceTimersByTimeAsync(0);
  await done;
}

function answerAfter(ms: number, reply: unknown): () => Promise<unknown> {
  return () => new Promise((resolve) => setTimeout(() => resolve(reply), ms));
}

beforeEach(() => {
  vi.useFakeTimers({ now: 0 });
});
afterEach(() => {
  vi.useRealTimers();
});

describe('window start', () => {
  it('draws after 500 ms while a slow sync goes on and lines storage up when the core answers', async () => {
    const win = windowWith({}, answerAfter(2_000, { storage: { 'vantorix-self-timer': '5' }, saved: true }));
    let drawnAt: number | null = null;
    void startWindow(win.sync, () => Promise.resolve(DEFAULT_PLATFORM_INFO)).then(() => (drawnAt = Date.now()));

    await vi.advanceTimersByTimeAsync(499);
    expect(drawnAt).toBeNull();
    await vi.advanceTimersByTimeAsync(1);
    expect(drawnAt).toBe(500);
    expect(win.memory.items.get('vantorix-self-timer')).toBeUndefined();
    await vi.advanceTimersByTimeAsync(1_500);
    expect(win.memory.items.get('vantorix-self-timer')).toBe('5');
  });

  it('draws as soon as a quick sync settles', async () => {
    const win = windowWith({}, answerAfter(40, { storage: {}, saved: true }));
    let drawnAt: number | null = null;
    void startWindow(win.sync, () => Promise.resolve(DEFAULT_PLATFORM_INFO)).then(() => (drawnAt = Date.now()));
    await vi.advanceTimersByTimeAsync(40);
    expect(drawnAt).toBe(40);
  });

  it('waits for the platform answer without a limit', async () => {
    const win = windowWith({}, answerAfter(0, null));
    let drawnAt: number | null = null;
    const platform = () => new Promise<typeof DEFAULT_PLATFORM_INFO>((r) => setTimeout(() => r(DEFAULT_PLATFORM_INFO), 5_000));
    void startWindow(win.sync, platform).then(() => (drawnAt = Date.now()));
    await vi.advanceTimersByTimeAsync(4_999);
    expect(drawnAt).toBeNull();
    await vi.advanceTimersByTimeAsync(1);
    expect(drawnAt).toBe(5_000);
  });
});

describe('sync_capture_prefs', () => {
  it('sends what only the window holds at once, but not what it copied from the core', async () => {
    const win = windowWith(
      { 'vantorix-last-view': 'screenshot' },
      answerAfter(0, { storage: { 'vantorix-self-timer': '5' }, saved: true }),
    );
    await synced(win);
    await vi.advanceTimersByTimeAsync(1_000);
    expect(win.updates().map((call) => call.args)).toEqual([{ patch: { storage: { 'vantorix-last-view': 'screenshot' } } }]);
    expect(win.memory.items.get('vantorix-self-timer')).toBe('5');
  });

  it('sends two writes of one key 50 ms apart as one update 150 ms after the first', async () => {
    const win = windowWith({}, answerAfter(0, { storage: {}, saved: true }));
    await synced(win);
    const start = Date.now();
    win.writer.write_capture_pref('vantorix-self-timer', '3');
    await vi.advanceTimersByTimeAsync(50);
    win.writer.write_capture_pref('vantorix-self-timer', '10');
    await vi.advanceTimersByTimeAsync(99);
    expect(win.updates()).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(win.updates()).toEqual([
      { command: 'update_capture_prefs', args: { patch: { storage: { 'vantorix-self-timer': '10' } } }, at: start + 150 },
    ]);
    expect(win.memory.items.get('vantorix-self-timer')).toBe('10');
  });

  it('sends a key that another window removed with a null value, and ignores other keys', async () => {
    const win = windowWith({}, answerAfter(0, { storage: {}, saved: true }));
    await synced(win);
    win.storageChange('vantorix-area-settings', null);
    win.storageChange('vantorix-theme', 'dark');
    win.storageChange(null, null);
    await vi.advanceTimersByTimeAsync(150);
    expect(win.updates().map((call) => call.args)).toEqual([{ patch: { storage: { 'vantorix-area-settings': null } } }]);
  });

  it('mirrors a re-read preference with its current text', async () => {
    const win = windowWith({ 'vantorix-recorder-bar': '{"x":1}' }, answerAfter(0, { storage: { 'vantorix-recorder-bar': '{"x":1}' }, saved: true }));
    await synced(win);
    win.writer.refresh_capture_pref('vantorix-recorder-bar');
    win.memory.failing = true;
    win.writer.refresh_capture_pref('vantorix-self-timer');
    await vi.advanceTimersByTimeAsync(150);
    expect(win.updates().map((call) => call.args)).toEqual([{ patch: { storage: { 'vantorix-recorder-bar': '{"x":1}' } } }]);
  });

  it.each<[string, () => Promise<unknown>]>([
    ['refuses the read', () => Promise.reject('Not allowed')],
    ['answers null', () => Promise.resolve(null)],
  ])('keeps no mirror when the core %s', async (_case, answer) => {
    const win = windowWith({ 'vantorix-self-timer': '3' }, answer);
    await expect(win.sync()).resolves.toBeUndefined();
    win.writer.write_capture_pref('vantorix-self-timer', '4');
    win.storageChange('vantorix-last-view', 'record');
    await vi.advanceTimersByTimeAsync(1_000);
    expect(win.updates()).toEqual([]);
    expect(win.memory.items.get('vantorix-self-timer')).toBe('4');
  });

  it('counts unreadable storage as missing and skips failing writes', async () => {
    const win = windowWith({ 'vantorix-self-timer': '3' }, answerAfter(0, { storage: { 'vantorix-last-view': 'record' }, saved: true }));
    win.memory.failing = true;
    await synced(win);
    win.memory.failing = false;
    expect(win.memory.items.get('vantorix-last-view')).toBeUndefined();
    expect(win.updates()).toEqual([]);
  });
});
