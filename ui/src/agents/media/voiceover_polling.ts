// Waiting for a voiceover job: read every second for up to 20 s, stopping once it is finished.
import { is_record } from '../../edit_model/state/edit_values';

export const POLL_DEADLINE_MS = 20_000;
export const POLL_INTERVAL_MS = 1000;
export const STILL_MAKING = 'Some lines are still being made. Call voiceover_status with jobId to see them as they finish.';

export interface PollClock {
  readonly now: () => number;
  readonly sleep: (ms: number) => Promise<void>;
}

export const REAL_CLOCK: PollClock = { now: () => Date.now(), sleep: (ms) => new Promise((done) => setTimeout(done, ms)) };

const FINISHED = new Set(['done', 'failed', 'canceled']);

export function job_finished(job: unknown): boolean {
  return is_record(job) && typeof job.status === 'string' && FINISHED.has(job.status);
}

/** Whether the line with `index` is made or refused (or is not in the job). */
export function line_finished(index: number): (job: unknown) => boolean {
  return (job) => {
    const lines = is_record(job) && Array.isArray(job.lines) ? job.lines : [];
    const line = lines.find((entry) => is_record(entry) && entry.index === index);
    return !is_record(line) || (line.status !== 'pending' && line.status !== 'running');
  };
}

/**
 * The job once `done` holds; the last reading with a note when 20 s passed first; the call's own
 * reply when the job cannot be read.
 */
export async function poll_job(read: () => Promise<unknown>, done: (job: unknown) => boolean, fallback: unknown, clock: PollClock): Promise<unknown> {
  const deadline = clock.now() + POLL_DEADLINE_MS;
  for (;;) {
    const job = await read();
    if (job === null || job === undefined) return fallback;
    if (done(job)) return job;
    if (clock.now() + POLL_INTERVAL_MS > deadline) return is_record(job) ? { ...job, note: STILL_MAKING } : job;
    await clock.sleep(POLL_INTERVAL_MS);
  }
}
