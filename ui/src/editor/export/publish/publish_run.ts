import { error_text } from '../../../common/error_text';
import type { ProjectEntry } from '../../../common/project/project_entry';
import type { PublishingAdapter, SavedEdit } from '../destinations/publishing';
import { is_cancellation } from '../pipeline/cancellation';

export const PUBLISH_STEPS = ['Saving the current project', 'Rendering the finished video', 'Saving the viewer file'] as const;
export type PublishStep = 0 | 1 | 2;
export const PUBLISH_READY = 'Published video is ready';
export const PUBLISH_CANCELED_AFTER_RENDER = 'Publishing canceled';
export const PUBLISH_CANCELED = 'Publishing was canceled. Your editable project is still safe.';
export const PUBLISH_FAILED = 'The finished video could not be published.';

export interface PublishRunDeps {
  readonly adapter: PublishingAdapter;
  readonly save: () => Promise<SavedEdit>;
  readonly render: (signal: AbortSignal, onProgress: (fraction: number) => void) => Promise<{ readonly blob: Blob; readonly durationMs: number }>;
  /** Each answer of the core, so the editor keeps the project as it now stands. */
  readonly project: (project: ProjectEntry) => void;
  readonly step: (step: PublishStep, progress: number) => void;
}

export type PublishOutcome = { readonly kind: 'published' } | { readonly kind: 'failed'; readonly message: string; readonly canceled: boolean };

/**
 * One publish: save, begin, render, complete. A failure after the render began is reported to the
 * core with the sentence the user reads, so the edit's publish state says what happened.
 */
export async function run_publish(deps: PublishRunDeps, signal: AbortSignal): Promise<PublishOutcome> {
  let revision: number | null = null;
  try {
    deps.step(0, 0);
    const prepared = await deps.adapter.prepare(deps.save);
    revision = prepared.revision;
    deps.project(prepared.project);
    deps.step(1, 0);
    const rendered = await deps.render(signal, (fraction) => deps.step(1, fraction));
    if (signal.aborted) throw new DOMException(PUBLISH_CANCELED_AFTER_RENDER, 'AbortError');
    deps.step(2, 0);
    deps.project(await deps.adapter.complete(revision, rendered.blob, rendered.durationMs));
    return { kind: 'published' };
  } catch (error) {
    const canceled = is_cancellation(error) || signal.aborted;
    const message = canceled ? PUBLISH_CANCELED : error_text(error, PUBLISH_FAILED);
    if (revision !== null) {
      try {
        deps.project(await deps.adapter.fail(revision, message));
      } catch {
        // The core keeps the render as begun; the dialog still says why it stopped.
      }
    }
    return { kind: 'failed', message, canceled };
  }
}
