export const QUEUE_BUSY = 'An export is already running';
export const duplicate_export_id = (id: string) => `Duplicate export id: ${id}`;
export const JOB_FAILED = 'This file could not be exported.';

export type QueueItemState<R> =
  | { readonly kind: 'queued' }
  | { readonly kind: 'running'; readonly progress: number; readonly label: string }
  | { readonly kind: 'done'; readonly result: R }
  | { readonly kind: 'failed'; readonly error: string }
  | { readonly kind: 'canceled' };

export interface QueueItem<J, R> {
  readonly id: string;
  readonly job: J;
  readonly state: QueueItemState<R>;
  readonly attempts: number;
}

export interface JobContext {
  readonly signal: AbortSignal;
  readonly attempt: number;
  progress(value: number, label: string): void;
}

export type JobRunner<J, R> = (job: J, context: JobContext) => Promise<R>;

/** Whether an error is a cancellation rather than a failure. */
export type CancellationTest = (error: unknown) => boolean;

/**
 * Runs export jobs one at a time, in order. Items keep their state (and a done item its result)
 * after the run, so a failed or cancelled one can be queued again.
 */
export class ExportQueue<J extends { readonly id: string }, R> {
  private items: QueueItem<J, R>[] = [];
  private pending: string[] = [];
  private running: { id: string; controller: AbortController } | null = null;
  private readonly listeners = new Set<() => void>();
  private idleWaiters: (() => void)[] = [];

  constructor(
    private readonly runner: JobRunner<J, R>,
    private readonly isCancellation: CancellationTest,
  ) {}

  get snapshot(): readonly QueueItem<J, R>[] {
    return this.items;
  }

  get busy(): boolean {
    return this.running !== null || this.pending.length > 0;
  }

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  start(jobs: readonly J[]): void {
    if (this.busy) throw new Error(QUEUE_BUSY);
    this.check_unique(jobs, new Set());
    this.items = jobs.map((job) => ({ id: job.id, job, state: { kind: 'queued' }, attempts: 0 }));
    this.pending = jobs.map((job) => job.id);
    this.changed();
    void this.pump();
  }

  add(jobs: readonly J[]): void {
    this.check_unique(jobs, new Set(this.items.map((item) => item.id)));
    this.items = [...this.items, ...jobs.map((job) => ({ id: job.id, job, state: { kind: 'queued' } as const, attempts: 0 }))];
    this.pending.push(...jobs.map((job) => job.id));
    this.changed();
    void this.pump();
  }

  cancel(id: string): void {
    if (this.running?.id === id) {
      this.running.controller.abort();
      return;
    }
    if (!this.pending.includes(id)) return;
    this.pending = this.pending.filter((entry) => entry !== id);
    this.set(id, { kind: 'canceled' });
    this.settle_idle();
  }

  cancelAll(): void {
    for (const id of this.pending) this.set(id, { kind: 'canceled' }, false);
    this.pending = [];
    this.running?.controller.abort();
    this.changed();
    this.settle_idle();
  }

  retry(id: string): void {
    const item = this.items.find((entry) => entry.id === id);
    if (item === undefined || (item.state.kind !== 'failed' && item.state.kind !== 'canceled')) return;
    this.set(id, { kind: 'queued' });
    this.pending.push(id);
    void this.pump();
  }

  retryFailed(): void {
    const failed = this.items.filter((item) => item.state.kind === 'failed').map((item) => item.id);
    for (const id of failed) this.set(id, { kind: 'queued' }, false);
    this.pending.push(...failed);
    this.changed();
    void this.pump();
  }

  /** Resolves once nothing runs and nothing waits. */
  idle(): Promise<void> {
    if (!this.busy) return Promise.resolve();
    return new Promise((resolve) => this.idleWaiters.push(resolve));
  }

  /** (done + the running item's progress) / (items − cancelled items). */
  overallProgress(): number {
    const counted = this.items.filter((item) => item.state.kind !== 'canceled');
    if (counted.length === 0) return 0;
    const done = counted.filter((item) => item.state.kind === 'done').length;
    const running = counted.find((item) => item.state.kind === 'running');
    return (done + (running?.state.kind === 'running' ? running.state.progress : 0)) / counted.length;
  }

  private async pump(): Promise<void> {
    if (this.running !== null) return;
    const id = this.pending.shift();
    if (id === undefined) return this.settle_idle();
    const item = this.items.find((entry) => entry.id === id);
    if (item === undefined || item.state.kind !== 'queued') return this.pump();
    const controller = new AbortController();
    this.running = { id, controller };
    const attempt = item.attempts + 1;
    this.items = this.items.map((entry) => (entry.id === id ? { ...entry, attempts: attempt, state: { kind: 'running', progress: 0, label: '' } } : entry));
    this.changed();
    const active = () => this.running?.id === id && !controller.signal.aborted;
    try {
      const result = await this.runner(item.job, {
        signal: controller.signal,
        attempt,
        progress: (value, label) => {
          if (!active()) return;
          this.set(id, { kind: 'running', progress: Math.min(1, Math.max(0, Number.isFinite(value) ? value : 0)), label });
        },
      });
      this.set(id, controller.signal.aborted ? { kind: 'canceled' } : { kind: 'done', result }, false);
    } catch (error) {
      const canceled = controller.signal.aborted || this.isCancellation(error);
      const message = error instanceof Error ? error.message : typeof error === 'string' ? error : '';
      this.set(id, canceled ? { kind: 'canceled' } : { kind: 'failed', error: message !== '' ? message : JOB_FAILED }, false);
    }
    this.running = null;
    this.changed();
    return this.pump();
  }

  private check_unique(jobs: readonly J[], seen: Set<string>): void {
    for (const job of jobs) {
      if (seen.has(job.id)) throw new Error(duplicate_export_id(job.id));
      seen.add(job.id);
    }
  }

  private set(id: string, state: QueueItemState<R>, notify = true): void {
    this.items = this.items.map((item) => (item.id === id ? { ...item, state } : item));
    if (notify) this.changed();
  }

  private settle_idle(): void {
    if (this.busy) return;
    const waiters = this.idleWaiters;
    this.idleWaiters = [];
    for (const resolve of waiters) resolve();
  }

  private changed(): void {
    for (const listener of this.listeners) listener();
  }
}
