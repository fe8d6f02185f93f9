import { backend_error_text } from '../../common/error_text';
import { MediaUploadError } from './media_upload';

/** One file being put on the shelf, as the upload panel lists it. */
export type UploadJob =
  | { readonly id: number; readonly name: string; readonly state: 'uploading'; readonly percent: number }
  | { readonly id: number; readonly name: string; readonly state: 'done' }
  | { readonly id: number; readonly name: string; readonly state: 'failed'; readonly message: string };

/** Files taken from one drop or choice. */
export const FILES_PER_DROP = 10;
/** Jobs kept in the list, newest first. */
export const JOBS_LISTED = 8;

/** The files of one drop that are uploaded: the first ten. */
export function files_taken<T>(files: readonly T[]): T[] {
  return files.slice(0, FILES_PER_DROP);
}

/** The list with new jobs at the top, cut to the eight newest. */
export function add_jobs(jobs: readonly UploadJob[], added: readonly UploadJob[]): UploadJob[] {
  return [...[...added].reverse(), ...jobs].slice(0, JOBS_LISTED);
}

export function update_job(jobs: readonly UploadJob[], id: number, next: (job: UploadJob) => UploadJob): UploadJob[] {
  return jobs.map((job) => (job.id === id ? next(job) : job));
}

const UPLOAD_FAILED = 'The upload failed. Try again.';

/** A failed job's sentence: the check's or the transfer's own, the backend's, else the plain fallback. */
export function upload_failure_text(error: unknown): string {
  return error instanceof MediaUploadError ? error.message : backend_error_text(error, UPLOAD_FAILED);
}
