import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { EventMessage } from '../desktop/event_channel';
import { type EventBridge, onTeleprompterStatus, requestTeleprompterSave, serveTeleprompterSave } from './teleprompter_events';

/** Two windows' bridges over one bus: what one emits to a label reaches that label's listeners. */
function bus() {
  const listeners = new Map<string, Set<(message: EventMessage) => void>>();
  const sent: string[] = [];
  let id = 0;
  const bridgeOf = (label: string, failSends = false): EventBridge => ({
    listen: (event, handler) => {
      const key = `${label} ${event}`;
      const set = listeners.get(key) ?? new Set();
      listeners.set(key, set);
      set.add(handler);
      return Promise.resolve(() => set.delete(handler));
    },
    emitTo: (target, event, payload) => {
      if (failSends) return Promise.reject(new Error('no connection'));
      sent.push(`${target} ${event} ${JSON.stringify(payload)}`);
      for (const handler of listeners.get(`${target} ${event}`) ?? []) handler({ event, id: ++id, payload });
      return Promise.resolve();
    },
  });
  return { bridgeOf, sent, listeners };
}

describe('saving a take', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('resolves when the teleprompter answered, whether its handler succeeded or failed', async () => {
    const { bridgeOf, sent, listeners } = bus();
    const handled: string[] = [];
    await serveTeleprompterSave(bridgeOf('teleprompter'), (projectId) => {
      handled.push(projectId);
      if (projectId === 'bad') throw new Error('disk full');
    });
    for (const projectId of ['p1', 'bad']) {
      const done = vi.fn();
      void requestTeleprompterSave(bridgeOf('recorder'), projectId).then(done);
      await vi.advanceTimersByTimeAsync(0);
      expect(done).toHaveBeenCalled();
    }
    expect(handled).toEqual(['p1', 'bad']);
    expect(sent.filter((line) => line.startsWith('recorder'))).toEqual([
      'recorder teleprompter-saved {"projectId":"p1"}',
      'recorder teleprompter-saved {"projectId":"bad"}',
    ]);
    expect(listeners.get('recorder teleprompter-saved')?.size).toBe(0);
  });

  it('does not take the answer for another project, and resolves on the time-out', async () => {
    const { bridgeOf } = bus();
    const recorder = bridgeOf('recorder');
    await bridgeOf('teleprompter').listen('teleprompter-save', () => {
      void recorder.emitTo('recorder', 'teleprompter-saved', { projectId: 'other' });
    });
    const done = vi.fn();
    void requestTeleprompterSave(recorder, 'p1').then(done);
    await vi.advanceTimersByTimeAsync(1999);
    expect(done).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(done).toHaveBeenCalled();
  });

  it('resolves at once when the request cannot be sent', async () => {
    const { bridgeOf } = bus();
    const done = vi.fn();
    void requestTeleprompterSave(bridgeOf('recorder', true), 'p1').then(done);
    await vi.advanceTimersByTimeAsync(0);
    expect(done).toHaveBeenCalled();
  });
});

describe('status', () => {
  it('passes on only the four statuses', async () => {
    const { bridgeOf } = bus();
    const seen: string[] = [];
    await onTeleprompterStatus(bridgeOf('teleprompter'), (status) => seen.push(status));
    const recorder = bridgeOf('recorder');
    for (const payload of [{ status: 'recording' }, { status: 'rolling' }, 'paused', null, { status: 'paused' }]) {
      await recorder.emitTo('teleprompter', 'teleprompter-status', payload);
    }
    expect(seen).toEqual(['recording', 'paused']);
  });
});
