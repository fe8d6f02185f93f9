import type { PublishJob } from '../../../common/project/publish_job';
import type { WorkingEditState } from '../../../edit_model/state/edit_state_types';
import { cursor_samples, read_captions } from '../../shell/editor_load';
import { edit_render_input, type EditSource } from '../edit_source';
import type { CoreEncoding } from '../pipeline/core_encoding_types';
import { export_edited_video } from '../pipeline/export_edited_video';

/** Where a render reads the recording's files and, in the desktop app, the core that encodes its frames. */
export interface RenderServices {
  readonly fileAddress: (path: string) => string;
  readonly coreEncoding?: CoreEncoding;
}

/**
 * The published video of an edit: its native size as MP4 with the source's frame rate, as both the
 * editor's Publish and a render asked for by an agent make it. `onProgress` gets 0–1.
 */
export async function render_for_publish(
  source: EditSource,
  services: RenderServices,
  signal: AbortSignal,
  onProgress: (progress: number) => void,
): Promise<{ readonly blob: Blob; readonly durationMs: number }> {
  const result = await export_edited_video({
    ...edit_render_input(source, services.fileAddress),
    ...(services.coreEncoding !== undefined ? { coreEncoding: services.coreEncoding } : {}),
    resolution: 'native',
    format: 'mp4',
    frameRate: 'source',
    quality: 'high',
    signal,
    onProgress: (record) => onProgress(record.progress),
  });
  return { blob: result.blob, durationMs: result.durationMs };
}

/** `render_for_publish` of a job, with the cursor and the captions read as the editor reads them. */
export function render_job_for_publish(job: PublishJob, services: RenderServices, signal: AbortSignal, onProgress: (progress: number) => void) {
  const source: EditSource = {
    project: job.project,
    editState: job.editState as WorkingEditState,
    zoomEffects: job.zoomEffects,
    durationMs: job.durationMs,
    hasCameraLayer: job.hasCameraLayer,
    cursorSamples: cursor_samples(job.cursorLog),
    captions: read_captions(job.captionTrack, job.durationMs, job.captionStyle),
  };
  return render_for_publish(source, services, signal, onProgress);
}
