import { describe, expect, it } from 'vitest';
import { NEW_TAKE, noteCues, resetTake, takeRunning, takeStatus, toggleChecked } from './teleprompter_take';

describe('a take', () => {
  it('starts on recording, notes each line once with the paused time included, and resets after its save', () => {
    let take = takeStatus(NEW_TAKE, 'recording', 1000);
    expect(take).toMatchObject({ status: 'recording', startedAt: 1000, rewinds: 1 });
    take = noteCues(take, ['la-0', 'lb-0'], 1500.4);
    take = takeStatus(take, 'paused', 2000);
    take = noteCues(take, ['lc-0'], 2500);
    take = takeStatus(take, 'recording', 5000);
    expect(take.pausedMs).toBe(3000);
    take = noteCues(take, ['la-0', 'lc-0'], 6000);
    expect(take.cues).toEqual([
      { key: 'la-0', ms: 500 },
      { key: 'lb-0', ms: 500 },
      { key: 'lc-0', ms: 5000 },
    ]);
    take = toggleChecked(toggleChecked(toggleChecked(take, 'pa-0'), 'pb-0'), 'pa-0');
    expect(take.checked).toEqual(['pb-0']);
    take = takeStatus(take, 'stopped', 7000);
    expect(takeRunning(take)).toBe(true);
    take = resetTake(take);
    expect(take).toEqual({ ...NEW_TAKE, rewinds: 2 });
    expect(takeRunning(take)).toBe(false);
  });

  it('notes nothing before the recording and never a moment below zero', () => {
    expect(noteCues(NEW_TAKE, ['la-0'], 10).cues).toEqual([]);
    const take = takeStatus(NEW_TAKE, 'recording', 1000);
    expect(noteCues(take, ['la-0'], 900).cues).toEqual([{ key: 'la-0', ms: 0 }]);
  });

  it('keeps a take through a status it already has', () => {
    const take = takeStatus(NEW_TAKE, 'recording', 1000);
    expect(takeStatus(take, 'recording', 4000)).toBe(take);
  });
});
