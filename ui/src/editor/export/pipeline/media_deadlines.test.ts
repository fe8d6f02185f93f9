import { afterEach, describe, expect, it, vi } from 'vitest';
import { ExportCanceledError, settle_within } from './cancellation';
import { PLAYBACK_STALLED } from './export_texts';
import { playback_watch } from './realtime_record';

afterEach(() => {
  vi.useRealTimers();
});

describe('settle_within', () => {
  const failure = () => new Error('The video did not answer.');

  it('ends a promise that never settles with the failure once the deadline passes', async () => {
    vi.useFakeTimers();
    const waiting = settle_within(new Promise<void>(() => undefined), 10_000, failure);
    const outcome = expect(waiting).rejects.toThrow('The video did not answer.');
    await vi.advanceTimersByTimeAsync(9_999);
    await vi.advanceTimersByTimeAsync(1);
    await outcome;
  });

  it.each([
    ['a value', () => Promise.resolve(7), { value: 7 }],
    ['its own failure', () => Promise.reject(new Error('play() was refused')), { error: 'play() was refused' }],
  ] as const)('passes on %s given before the deadline', async (_name, work, expected) => {
    const waiting = settle_within<unknown>(work(), 10_000, failure);
    if ('value' in expected) await expect(waiting).resolves.toBe(expected.value);
    else await expect(waiting).rejects.toThrow(expected.error);
  });

  it('ends with the cancellation when the export is cancelled while waiting, or was already', async () => {
    const controller = new AbortController();
    const waiting = settle_within(new Promise<void>(() => undefined), 10_000, failure, controller.signal);
    controller.abort();
    await expect(waiting).rejects.toBeInstanceOf(ExportCanceledError);
    await expect(settle_within(Promise.resolve(1), 10_000, failure, controller.signal)).rejects.toBeInstanceOf(ExportCanceledError);
  });
});

describe('playback_watch', () => {
  it('fails once the media time has not moved for the stall time, and not while it moves', () => {
    const watch = playback_watch(1000);
    watch(0, 0);
    watch(0.5, 900);
    watch(1.0, 1800);
    watch(1.0, 2700);
    expect(() => watch(1.0, 2800)).toThrow(PLAYBACK_STALLED);
  });
});
