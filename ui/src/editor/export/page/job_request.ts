import type { ExportRequest } from '../pipeline/export_request';
import type { ExportJob } from './export_jobs';
import type { ExportSettings } from './export_settings';
import { plain_resolution } from './plain_export';

const WIDE_GIF = 1280;

export type JobRenderOptions = Pick<ExportRequest, 'aspect' | 'resolution' | 'format' | 'frameRate' | 'quality' | 'preferHevc' | 'encoder'>;

/**
 * How a job of the export page is rendered: in the shape's aspect with the run's settings, or,
 * without direct encoding, recorded in real time at the plain resolution. A GIF job records the
 * edit at the size its width needs.
 */
export function job_render_options(job: ExportJob, settings: ExportSettings, gifWidth: number, direct: boolean): JobRenderOptions {
  const aspect = job.shape.aspect !== null ? { aspect: job.shape.aspect } : {};
  if (job.format === 'gif') return { ...aspect, resolution: gifWidth <= WIDE_GIF ? '720p' : '1080p', encoder: 'mediarecorder' };
  if (!direct) return { ...aspect, resolution: plain_resolution(settings.resolution), format: job.format, encoder: 'mediarecorder' };
  return { ...aspect, resolution: settings.resolution, format: job.format, frameRate: settings.frameRate, quality: settings.quality, preferHevc: settings.preferHevc };
}
