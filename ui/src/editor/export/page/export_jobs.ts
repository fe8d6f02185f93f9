import type { OutputAspect } from '../../../edit_model/state/edit_state_types';
import { export_base_name } from '../export_base_name';
import { EXPORT_FORMATS, type ExportFormatId } from '../formats/export_formats';

export const SHAPE_IDS = ['original', 'landscape', 'vertical', 'square', 'portrait'] as const;
export type ShapeId = (typeof SHAPE_IDS)[number];

export interface Shape {
  readonly id: ShapeId;
  readonly aspect: OutputAspect | null;
  readonly label: string;
  readonly platforms: string;
  readonly shortPlatform: string;
  readonly slug: string | null;
}

export const SHAPES: readonly Shape[] = [
  { id: 'original', aspect: null, label: 'As edited', platforms: "The recording's own shape, exactly as the editor shows it", shortPlatform: 'Original', slug: null },
  { id: 'landscape', aspect: '16:9', label: 'Landscape 16:9', platforms: 'YouTube, LinkedIn, websites', shortPlatform: 'YouTube', slug: '16x9' },
  { id: 'vertical', aspect: '9:16', label: 'Vertical 9:16', platforms: 'Reels, TikTok, YouTube Shorts', shortPlatform: 'Reels', slug: '9x16' },
  { id: 'square', aspect: '1:1', label: 'Square 1:1', platforms: 'Instagram and LinkedIn feeds', shortPlatform: 'LinkedIn', slug: '1x1' },
  { id: 'portrait', aspect: '4:5', label: 'Portrait 4:5', platforms: 'Instagram and Facebook feeds', shortPlatform: 'Instagram', slug: '4x5' },
];

export type JobFormat = ExportFormatId | 'gif';
const FORMAT_ORDER: readonly JobFormat[] = ['mp4', 'mov', 'webm', 'gif'];

export interface ExportJob {
  readonly id: string;
  readonly shape: Shape;
  readonly format: JobFormat;
  /** The version rendered; null for the open edit. */
  readonly version: { readonly id: string; readonly name: string } | null;
  readonly label: string;
  /** Whether this job's file also goes to the cloud library. */
  readonly upload: boolean;
}

/** The one format uploaded per platform shape: MP4 when chosen, else MOV, else WebM. */
export function cloud_format(formats: readonly JobFormat[]): ExportFormatId | null {
  return (['mp4', 'mov', 'webm'] as const).find((format) => formats.includes(format)) ?? null;
}

function format_label(format: JobFormat): string {
  return format === 'gif' ? 'GIF' : EXPORT_FORMATS[format].label;
}

/** One job per shape × format, in the shapes' and formats' order, then again for each other version. */
export function export_jobs(options: {
  readonly shapes: readonly ShapeId[];
  readonly formats: readonly JobFormat[];
  readonly versions: readonly { readonly id: string; readonly name: string }[];
  readonly upload: boolean;
}): ExportJob[] {
  const shapes = SHAPES.filter((shape) => options.shapes.includes(shape.id));
  const formats = FORMAT_ORDER.filter((format) => options.formats.includes(format));
  const uploaded = options.upload ? cloud_format(formats) : null;
  const jobs: ExportJob[] = [];
  for (const version of [null, ...options.versions]) {
    for (const shape of shapes) {
      for (const format of formats) {
        const plain = [shape.shortPlatform, shape.aspect, format_label(format)].filter((part) => part !== null).join(' ');
        jobs.push({
          id: `${version !== null ? `${version.id}:` : ''}${shape.id}:${format}`,
          shape,
          format,
          version,
          label: version !== null ? `${version.name} · ${plain}` : plain,
          upload: version === null && shape.aspect !== null && format === uploaded,
        });
      }
    }
  }
  return jobs;
}

/** The base of a job's file names: the title's, with the version's name for another version. */
export function job_base_name(title: string, version: ExportJob['version']): string {
  return export_base_name(version !== null ? `${title} - ${version.name}` : title);
}

export function job_file_name(base: string, shape: Shape, extension: string): string {
  return `${base}-${shape.slug ?? 'edited'}.${extension}`;
}

/** Sizes as the export page shows them (decimal units). */
export function size_text(bytes: number): string {
  if (bytes <= 0) return '0 KB';
  if (bytes < 1_000_000) return `${Math.max(1, Math.round(bytes / 1000))} KB`;
  if (bytes < 1e9) {
    const mb = bytes / 1e6;
    return `${mb < 10 ? mb.toFixed(1) : Math.round(mb)} MB`;
  }
  return `${(bytes / 1e9).toFixed(1)} GB`;
}

/** Sizes as the GIF dialog shows them (binary units). */
export function gif_size_text(bytes: number): string {
  if (bytes < 1_048_576) return `${Math.max(1, Math.round(bytes / 1024))} KB`;
  return `${(bytes / 1_048_576).toFixed(1)} MB`;
}
