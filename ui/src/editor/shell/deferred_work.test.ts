import { describe, expect, it } from 'vitest';
import { DeferredWork, type IdleSlots } from './deferred_work';

/** Idle slots that come when the test says so. */
function slots() {
  const waiting: (() => void)[] = [];
  const idle: IdleSlots = {
    next(run) {
      waiting.push(run);
      return () => undefined;
    },
  };
  return { idle, waiting, give: () => waiting.shift()?.() };
}

describe('DeferredWork', () => {
  it('holds its jobs until opened, then runs one per idle slot in the order they came', () => {
    const { idle, waiting, give } = slots();
    const work = new DeferredWork(idle);
    const ran: string[] = [];
    for (const name of ['first', 'second', 'third']) work.add(() => ran.push(name));
    expect(waiting).toHaveLength(0);
    work.open();
    expect(ran).toEqual([]);
    give();
    expect(ran).toEqual(['first']);
    // Only one slot is asked for at a time, so a frame holds at most one job.
    expect(waiting).toHaveLength(1);
    give();
    give();
    expect(ran).toEqual(['first', 'second', 'third']);
    expect(waiting).toHaveLength(0);
    work.add(() => ran.push('late'));
    work.open();
    give();
    expect(ran.at(-1)).toBe('late');
  });

  it('runs no job that was taken out, and goes on past a job that fails', () => {
    const { idle, give } = slots();
    const work = new DeferredWork(idle);
    const ran: string[] = [];
    work.add(() => {
      throw new Error('tile failed');
    });
    const cancel = work.add(() => ran.push('cancelled'));
    work.add(() => ran.push('kept'));
    cancel();
    work.open();
    expect(() => give()).toThrow('tile failed');
    give();
    expect(ran).toEqual(['kept']);
  });
});
