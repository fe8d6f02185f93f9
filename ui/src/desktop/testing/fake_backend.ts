import type { BackendClient } from '../../common/cloud/backend_client';

type Watcher = { readonly name: string; readonly onAnswer: (answer: unknown) => void; readonly onError: (error: unknown) => void };

/**
 * A backend client for tests: queries answer what `answer` set for their name (an Error fails
 * them), `push` sends a later answer to every watcher, mutations run the given handler.
 */
export class FakeBackend implements BackendClient {
  readonly mutations: { readonly name: string; readonly args: Readonly<Record<string, unknown>> }[] = [];
  private readonly answers = new Map<string, unknown>();
  private readonly watchers = new Set<Watcher>();

  constructor(private readonly onMutation: (name: string, args: Readonly<Record<string, unknown>>) => Promise<unknown> = async () => null) {}

  answer(name: string, value: unknown): this {
    this.answers.set(name, value);
    return this;
  }

  push(name: string, value: unknown): void {
    this.answers.set(name, value);
    for (const watcher of [...this.watchers]) if (watcher.name === name) this.deliver(watcher, value);
  }

  watching(name: string): number {
    return [...this.watchers].filter((watcher) => watcher.name === name).length;
  }

  watch(name: string, _args: Readonly<Record<string, unknown>>, onAnswer: (answer: unknown) => void, onError: (error: unknown) => void) {
    const watcher = { name, onAnswer, onError };
    this.watchers.add(watcher);
    if (this.answers.has(name)) queueMicrotask(() => this.watchers.has(watcher) && this.deliver(watcher, this.answers.get(name)));
    return () => void this.watchers.delete(watcher);
  }

  mutation(name: string, args: Readonly<Record<string, unknown>>): Promise<unknown> {
    this.mutations.push({ name, args });
    return this.onMutation(name, args);
  }

  action(name: string, args: Readonly<Record<string, unknown>>): Promise<unknown> {
    return this.mutation(name, args);
  }

  private deliver(watcher: Watcher, value: unknown): void {
    if (value instanceof Error) watcher.onError(value);
    else watcher.onAnswer(value);
  }
}

/** An application error of a backend function, as the backend's client library throws it: its sentence in `data`. */
export class BackendFailure extends Error {
  override name = 'ConvexError';
  constructor(readonly data: unknown) {
    super('[Request ID: 1] Server Error');
  }
}
