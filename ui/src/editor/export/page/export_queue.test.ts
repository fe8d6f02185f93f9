import { describe, expect, it } from 'vitest';
import { ExportQueue, type JobContext } from './export_queue';

interface Job {
  readonly id: string;
}

/** A runner whose jobs finish only when the test says so. */
function controllable() {
  const calls: { id: string; context: JobContext; finish: (value: string) => void; fail: (error: unknown) => void }[] = [];
  const runner = (job: Job, context: JobContext) =>
    new Promise<string>((finish, fail) => {
      calls.push({ id: job.id, context, finish, fail });
      context.signal.addEventListener('abort', () => fail(new DOMException('stopped', 'AbortError')));
    });
  return { calls, runner };
}

const cancellation = (error: unknown) => error instanceof DOMException && error.name === 'AbortError';
const tick = () => new Promise((resolve) => setTimeout(resolve, 0));
const states = (queue: ExportQueue<Job, string>) => queue.snapshot.map((item) => `${item.id}:${item.state.kind}:${item.attempts}`);

describe('export queue', () => {
  it('runs jobs one at a time in order and refuses a second start while busy', async () => {
    const { calls, runner } = controllable();
    const queue = new ExportQueue<Job, string>(runner, cancellation);
    queue.start([{ id: 'a' }, { id: 'b' }]);
    await tick();
    expect(calls.map((call) => call.id)).toEqual(['a']);
    expect(() => queue.start([{ id: 'c' }])).toThrow('An export is already running');
    expect(() => queue.add([{ id: 'a' }])).toThrow('Duplicate export id: a');
    calls[0]!.context.progress(0.5, 'Rendering');
    expect(queue.overallProgress()).toBe(0.25);
    calls[0]!.finish('file a');
    await tick();
    expect(calls.map((call) => call.id)).toEqual(['a', 'b']);
    calls[1]!.fail(new Error('The encoder broke'));
    await queue.idle();
    expect(states(queue)).toEqual(['a:done:1', 'b:failed:1']);
    expect(queue.snapshot[1]!.state).toEqual({ kind: 'failed', error: 'The encoder broke' });
    expect(queue.busy).toBe(false);
  });

  it('cancels the running job through its signal and removes a queued one; cancellation is no failure', async () => {
    const { calls, runner } = controllable();
    const queue = new ExportQueue<Job, string>(runner, cancellation);
    queue.start([{ id: 'a' }, { id: 'b' }, { id: 'c' }]);
    await tick();
    queue.cancel('b');
    queue.cancel('a');
    await tick();
    // Progress after the cancel is ignored.
    calls[0]!.context.progress(0.9, 'late');
    expect(calls.map((call) => call.id)).toEqual(['a', 'c']);
    expect(queue.overallProgress()).toBe(0);
    queue.cancelAll();
    await queue.idle();
    expect(states(queue)).toEqual(['a:canceled:1', 'b:canceled:0', 'c:canceled:1']);
  });

  it('retries a failed job with a new attempt, and every failed one at once', async () => {
    const { calls, runner } = controllable();
    const queue = new ExportQueue<Job, string>(runner, cancellation);
    queue.start([{ id: 'a' }, { id: 'b' }]);
    await tick();
    calls[0]!.fail('');
    await tick();
    calls[1]!.fail(new Error('upload failed'));
    await queue.idle();
    expect(queue.snapshot[0]!.state).toEqual({ kind: 'failed', error: 'This file could not be exported.' });
    queue.retry('a');
    await tick();
    expect(calls[2]).toMatchObject({ id: 'a', context: { attempt: 2 } });
    calls[2]!.finish('ok');
    await tick();
    queue.retry('a');
    queue.retryFailed();
    await tick();
    expect(calls.map((call) => call.id)).toEqual(['a', 'b', 'a', 'b']);
    calls[3]!.finish('ok');
    await queue.idle();
    expect(states(queue)).toEqual(['a:done:2', 'b:done:2']);
    expect(queue.overallProgress()).toBe(1);
  });
});
