/** The file formats an edit exports to, in the order the export page lists them (the first is the default). */
export const EXPORT_FORMAT_IDS = ['mp4', 'mov', 'webm'] as const;
export type ExportFormatId = (typeof EXPORT_FORMAT_IDS)[number];

export type VideoCodec = 'avc' | 'hevc' | 'vp9';
export type AudioCodec = 'aac' | 'opus';

export interface ExportFormat {
  readonly id: ExportFormatId;
  readonly label: string;
  readonly extension: string;
  readonly mimeType: string;
  readonly videoCodecs: readonly VideoCodec[];
  readonly audioCodecs: readonly AudioCodec[];
  readonly description: string;
}

export const EXPORT_FORMATS: Readonly<Record<ExportFormatId, ExportFormat>> = {
  mp4: {
    id: 'mp4',
    label: 'MP4',
    extension: 'mp4',
    mimeType: 'video/mp4',
    videoCodecs: ['avc'],
    audioCodecs: ['aac', 'opus'],
    description: 'H.264 + AAC. Plays everywhere: browsers, phones, social apps, editors.',
  },
  mov: {
    id: 'mov',
    label: 'MOV',
    extension: 'mov',
    mimeType: 'video/quicktime',
    videoCodecs: ['avc'],
    audioCodecs: ['aac'],
    description: 'QuickTime movie for Final Cut, iMovie and other Mac apps. H.264 or HEVC + AAC.',
  },
  webm: {
    id: 'webm',
    label: 'WebM',
    extension: 'webm',
    mimeType: 'video/webm',
    videoCodecs: ['vp9'],
    audioCodecs: ['opus'],
    description: 'VP9 + Opus. Open format for the web; Safari and Mac apps may not open it.',
  },
};

export const CODEC_LABELS: Readonly<Record<VideoCodec | AudioCodec, string>> = {
  avc: 'H.264',
  hevc: 'HEVC',
  vp9: 'VP9',
  aac: 'AAC',
  opus: 'Opus',
};

/** A format id outside the table means MP4. */
export function export_format(id: unknown): ExportFormat {
  return typeof id === 'string' && Object.hasOwn(EXPORT_FORMATS, id) ? EXPORT_FORMATS[id as ExportFormatId] : EXPORT_FORMATS.mp4;
}

/** The format a media type names, by its part before ";". */
export function format_of_mime_type(mimeType: string): ExportFormat {
  const base = (mimeType.split(';')[0] ?? '').trim().toLowerCase();
  if (base === 'video/quicktime') return EXPORT_FORMATS.mov;
  if (base === 'video/webm') return EXPORT_FORMATS.webm;
  return EXPORT_FORMATS.mp4;
}

/** The video codecs tried for a format, with the HEVC preference putting HEVC first for MOV. */
export function video_codecs_for(format: ExportFormat, preferHevc: boolean): readonly VideoCodec[] {
  return format.id === 'mov' && preferHevc ? ['hevc', 'avc'] : format.videoCodecs;
}

export const QUALITY_IDS = ['high', 'standard', 'small'] as const;
export type ExportQuality = (typeof QUALITY_IDS)[number];

export interface QualityLevel {
  readonly id: ExportQuality;
  readonly label: string;
  readonly description: string;
  readonly bitrateFactor: number;
  readonly minimumVideoBitrate: number;
  readonly aacBitrate: number;
  readonly opusBitrate: number;
}

export const QUALITY_LEVELS: Readonly<Record<ExportQuality, QualityLevel>> = {
  high: { id: 'high', label: 'High', description: 'Crisp text, largest file', bitrateFactor: 1, minimumVideoBitrate: 6_000_000, aacBitrate: 160_000, opusBitrate: 128_000 },
  standard: { id: 'standard', label: 'Standard', description: 'Good for sharing', bitrateFactor: 0.55, minimumVideoBitrate: 2_500_000, aacBitrate: 160_000, opusBitrate: 128_000 },
  small: { id: 'small', label: 'Small', description: 'Smallest file', bitrateFactor: 0.3, minimumVideoBitrate: 1_000_000, aacBitrate: 128_000, opusBitrate: 96_000 },
};

export function quality_level(id: unknown): QualityLevel {
  return typeof id === 'string' && Object.hasOwn(QUALITY_LEVELS, id) ? QUALITY_LEVELS[id as ExportQuality] : QUALITY_LEVELS.high;
}

export function audio_bitrate(quality: QualityLevel, codec: AudioCodec): number {
  return codec === 'aac' ? quality.aacBitrate : quality.opusBitrate;
}

export const AUDIO_SAMPLE_RATE = 48_000;
export const AUDIO_CHANNELS = 2;

export const RESOLUTION_IDS = ['native', '2160p', '1080p', '720p'] as const;
export type ExportResolution = (typeof RESOLUTION_IDS)[number];

export const FRAME_RATE_SETTINGS = ['source', 60, 30] as const;
export type FrameRateSetting = (typeof FRAME_RATE_SETTINGS)[number];

export const STANDARD_FRAME_RATES = [24, 25, 30, 50, 60] as const;
