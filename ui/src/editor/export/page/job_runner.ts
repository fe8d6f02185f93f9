import type { JobContext, JobRunner } from './export_queue';
import { desktop_file_name } from '../destinations/file_names';
import { job_file_name, type ExportJob } from './export_jobs';

export const EXPORT_CANCELED_AFTER_RENDER = 'Export canceled';

export interface RenderedFile {
  readonly blob: Blob;
  readonly extension: string;
  readonly fallbackReason?: string;
}

export interface JobResult {
  readonly blob: Blob;
  readonly fileName: string;
  readonly savedPath: string | null;
  readonly link: string | null;
  readonly note: string | null;
}

export interface JobRunnerDeps {
  readonly baseName: (job: ExportJob) => string;
  readonly render: (job: ExportJob, signal: AbortSignal, progress: (fraction: number, label: string) => void) => Promise<RenderedFile>;
  /** Saves into the chosen folder, else the project folder; the saved path. */
  readonly save: (fileName: string, blob: Blob) => Promise<string>;
  /** Uploads a saved file to the cloud library; the link. */
  readonly upload: ((job: ExportJob, fileName: string, blob: Blob, progress: (fraction: number) => void) => Promise<string>) | null;
}

interface Delivered {
  readonly rendered: RenderedFile;
  savedPath: string | null;
  link: string | null;
}

/**
 * The export queue's runner: renders a job unless an earlier attempt already did, then delivers
 * it to each destination once, so a retry after a failed upload neither renders nor saves again.
 * The cache lives as long as the run it was made for.
 */
export function make_job_runner(deps: JobRunnerDeps): JobRunner<ExportJob, JobResult> {
  const cache = new Map<string, Delivered>();
  return async (job: ExportJob, context: JobContext) => {
    let entry = cache.get(job.id);
    if (entry === undefined) {
      const rendered = await deps.render(job, context.signal, (fraction, label) => context.progress(fraction, label));
      if (context.signal.aborted) throw new DOMException(EXPORT_CANCELED_AFTER_RENDER, 'AbortError');
      entry = { rendered, savedPath: null, link: null };
      cache.set(job.id, entry);
    }
    const fileName = desktop_file_name(job_file_name(deps.baseName(job), job.shape, job.format === 'gif' ? 'gif' : entry.rendered.extension));
    if (entry.savedPath === null) {
      context.progress(1, 'Saving');
      entry.savedPath = await deps.save(fileName, entry.rendered.blob);
    }
    if (job.upload && deps.upload !== null && entry.link === null) {
      context.progress(0, 'Uploading');
      entry.link = await deps.upload(job, fileName, entry.rendered.blob, (fraction) => context.progress(fraction, 'Uploading'));
    }
    return { blob: entry.rendered.blob, fileName, savedPath: entry.savedPath, link: entry.link, note: entry.rendered.fallbackReason ?? null };
  };
}
