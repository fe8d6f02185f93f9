import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { CountdownDriver, type CountdownState } from './countdown_driver';

function harness(hide: () => Promise<unknown> = () => Promise.resolve(null), hasWindow = false) {
  const log: string[] = [];
  const states: (CountdownState | null)[] = [];
  const driver = new CountdownDriver({
    showCountdown: (source, seconds) => {
      log.push(`show ${JSON.stringify(source)} ${seconds}`);
      return hasWindow ? Promise.resolve(null) : Promise.reject(new Error('no window'));
    },
    hideCountdown: () => {
      log.push('hide');
      return hide();
    },
    sendValue: (value) => log.push(`value ${value}`),
    changed: (state) => states.push(state),
    setTimer: (callback, ms) => setTimeout(callback, ms),
    clearTimer: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
  });
  const action = vi.fn(() => log.push('action'));
  return { driver, log, states, action };
}

describe('the countdown', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('ticks once a second, hides its window and acts 120 ms after', async () => {
    const { driver, log, states, action } = harness();
    driver.run('record', { kind: 'display', displayId: 1 }, action, 'studio', 3);
    await vi.advanceTimersByTimeAsync(0);
    expect(log).toEqual(['show {"kind":"display","displayId":1} 3', 'value 3']);
    expect(driver.running).toBe(true);
    await vi.advanceTimersByTimeAsync(2000);
    expect(log.slice(-2)).toEqual(['value 2', 'value 1']);
    await vi.advanceTimersByTimeAsync(1000);
    expect(log.at(-1)).toBe('hide');
    await vi.advanceTimersByTimeAsync(119);
    expect(action).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(action).toHaveBeenCalledTimes(1);
    expect(driver.running).toBe(false);
    expect(states).toEqual([
      { value: 3, kind: 'record', mode: 'studio' },
      { value: 2, kind: 'record', mode: 'studio' },
      { value: 1, kind: 'record', mode: 'studio' },
      null,
    ]);
  });

  it.each([
    ['once its window says it shows', 700, true],
    ['after a while when its window never says so', 2500, false],
  ])('begins the count %s', async (_name, begunAt, tellsShown) => {
    const { driver, log, states, action } = harness(undefined, true);
    driver.run('record', null, action, 'studio', 3);
    expect(states).toEqual([{ value: 3, kind: 'record', mode: 'studio' }]);
    await vi.advanceTimersByTimeAsync(begunAt - 1);
    expect(log).toEqual(['show null 3']);
    if (tellsShown) driver.shown();
    await vi.advanceTimersByTimeAsync(1);
    expect(log).toEqual(['show null 3', 'value 3']);
    // A late word from the window starts nothing twice.
    driver.shown();
    await vi.advanceTimersByTimeAsync(3120);
    expect(log).toEqual(['show null 3', 'value 3', 'value 2', 'value 1', 'hide', 'action']);
    expect(action).toHaveBeenCalledTimes(1);
  });

  it('acts after a hide that failed too', async () => {
    const { driver, action } = harness(() => Promise.reject(new Error('gone')));
    driver.run('screenshot', null, action, null, 1);
    await vi.advanceTimersByTimeAsync(1120);
    expect(action).toHaveBeenCalledTimes(1);
  });

  it.each([0, -2, Number.NaN])('acts at once without a window for %d seconds', (seconds) => {
    const { driver, log, action } = harness();
    driver.run('record', null, action, 'quick', seconds);
    expect(log).toEqual(['action']);
  });

  it.each([
    ['while it counts', 1500],
    ['in the gap after the last number', 3050],
  ])('drops the action when cancelled %s', async (_name, at) => {
    const { driver, log, states, action } = harness();
    driver.run('record', null, action, 'gif', 3);
    await vi.advanceTimersByTimeAsync(at);
    driver.cancel();
    await vi.advanceTimersByTimeAsync(10_000);
    expect(action).not.toHaveBeenCalled();
    expect(log.at(-1)).toBe('hide');
    expect(states.at(-1)).toBeNull();
    expect(driver.running).toBe(false);
  });

  it('replaces a running countdown with a new one', async () => {
    const { driver, action } = harness();
    const first = vi.fn();
    driver.run('record', null, first, null, 5);
    await vi.advanceTimersByTimeAsync(1000);
    driver.run('screenshot', null, action, null, 1);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(first).not.toHaveBeenCalled();
    expect(action).toHaveBeenCalledTimes(1);
  });
});
