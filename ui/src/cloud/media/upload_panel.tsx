import { Check, UploadCloud } from 'lucide-react';
import { type DragEvent, useRef, useState } from 'react';
import { useBackendClient } from '../../common/cloud/backend_scope';
import { accepted_list, kind_summary, MEDIA_KIND_INFO, type MediaKind } from '../../common/media/media_kinds';
import { Button } from '../../common/ui/button';
import { cn } from '../../common/ui/cn';
import { Spinner } from '../../common/ui/spinner';
import { put_with_progress, read_media_metadata } from './media_browser_io';
import type { MediaItem } from './media_item';
import { type MediaUploadDeps, upload_media_file } from './media_upload';
import { add_jobs, files_taken, update_job, type UploadJob, upload_failure_text } from './upload_jobs';

export interface UploadPanelProps {
  readonly kinds: readonly MediaKind[];
  /** Called with each item once the backend has saved it. */
  readonly onUploaded?: ((item: MediaItem) => void) | undefined;
  /** Stand-ins for the metadata reader and the transfer, for tests. */
  readonly io?: Pick<MediaUploadDeps, 'readMetadata' | 'put'> | undefined;
}

/** A drop zone that puts files on the media shelf, with a legend of what each kind accepts and the jobs under way. */
export function UploadPanel({ kinds, onUploaded, io }: UploadPanelProps) {
  const client = useBackendClient();
  const [jobs, setJobs] = useState<readonly UploadJob[]>([]);
  const [over, setOver] = useState(false);
  const chooser = useRef<HTMLInputElement>(null);
  const lastJobId = useRef(0);
  const deps: MediaUploadDeps = { client, readMetadata: io?.readMetadata ?? read_media_metadata, put: io?.put ?? put_with_progress };

  const take = (list: FileList | null) => {
    const files = files_taken([...(list ?? [])]);
    if (files.length === 0) return;
    const started = files.map((file) => ({ file, job: { id: ++lastJobId.current, name: file.name, state: 'uploading', percent: 0 } as const }));
    setJobs((current) => add_jobs(current, started.map((one) => one.job)));
    for (const { file, job } of started) {
      upload_media_file(deps, file, kinds, (percent) => setJobs((current) => update_job(current, job.id, (shown) => ({ ...shown, state: 'uploading', percent }))))
        .then((item) => {
          setJobs((current) => update_job(current, job.id, (shown) => ({ id: shown.id, name: shown.name, state: 'done' })));
          onUploaded?.(item);
        })
        .catch((error: unknown) => setJobs((current) => update_job(current, job.id, (shown) => ({ id: shown.id, name: shown.name, state: 'failed', message: upload_failure_text(error) }))));
    }
  };

  const drop = (event: DragEvent) => {
    event.preventDefault();
    setOver(false);
    take(event.dataTransfer.files);
  };

  return (
    <section aria-label="Upload media" className="flex flex-col gap-3" data-upload-panel>
      <div
        onDragOver={(event) => {
          event.preventDefault();
          setOver(true);
        }}
        onDragLeave={() => setOver(false)}
        onDrop={drop}
        data-drop-zone
        className={cn('flex flex-col items-center gap-2 rounded-xl border border-dashed border-line-strong bg-surface px-6 py-6 text-center', over && 'border-primary bg-primary-soft')}
      >
        <UploadCloud className="size-6 text-fg-subtle" aria-hidden />
        <p className="text-sm text-fg-muted">
          Drop files here, or{' '}
          <Button size="sm" onClick={() => chooser.current?.click()}>
            Choose files
          </Button>
        </p>
        <input ref={chooser} type="file" multiple hidden accept={accepted_list(kinds)} data-media-chooser onChange={(event) => (take(event.target.files), (event.target.value = ''))} />
        <ul className="flex flex-col gap-0.5 text-xs text-fg-subtle">
          {kinds.map((kind) => (
            <li key={kind}>
              {MEDIA_KIND_INFO[kind].plural}: {kind_summary(kind)}
            </li>
          ))}
        </ul>
      </div>
      {jobs.length > 0 && (
        <ul aria-label="Uploads" className="flex flex-col divide-y divide-line rounded-lg border border-line bg-surface text-sm">
          {jobs.map((job) => (
            <li key={job.id} data-upload-job={job.state} className="flex items-center gap-3 px-3 py-2">
              <span className="min-w-0 flex-1 truncate text-fg">{job.name}</span>
              {job.state === 'uploading' && (
                <>
                  <Spinner size="sm" />
                  <span className="tabular-nums text-fg-muted">{job.percent}%</span>
                </>
              )}
              {job.state === 'done' && <Check className="size-4 text-success-soft-fg" aria-label="Uploaded" />}
              {job.state === 'failed' && (
                <span role="alert" className="text-danger">
                  {job.message}
                </span>
              )}
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
