import { Checkbox } from '../../../common/ui/checkbox';
import { cn } from '../../../common/ui/cn';
import { Segmented } from '../../../common/ui/segmented';
import { CODEC_LABELS, EXPORT_FORMAT_IDS, QUALITY_IDS, QUALITY_LEVELS, type ExportFormatId } from '../formats/export_formats';
import { GIF_MAX_MS } from '../../../render/gif/gif_settings';
import type { JobFormat } from './export_jobs';
import { size_text } from './export_jobs';
import { recorded_in_real_time } from './export_texts';
import type { ExportPageModel } from './use_export_page';

const RESOLUTIONS = [
  { value: 'native', label: 'Source', note: 'Full resolution' },
  { value: '2160p', label: '4K', note: '2160p' },
  { value: '1080p', label: '1080p', note: 'Full HD' },
  { value: '720p', label: '720p', note: 'Smaller' },
] as const;
const FRAME_RATES = [
  { value: 'source', label: 'Source' },
  { value: '60', label: '60 fps' },
  { value: '30', label: '30 fps' },
] as const;

// What the file carries here: MP4 has Opus sound where the web view has no AAC encoder.
function codec_line(id: ExportFormatId, hevc: boolean, audioCodec: string | null): string {
  const sound = audioCodec === 'opus' ? 'Opus' : 'AAC';
  if (id === 'mp4') return `H.264 + ${sound}`;
  if (id === 'mov') return hevc ? 'HEVC + AAC' : 'H.264 + AAC';
  return 'VP9 + Opus';
}

function gif_note(gifBytes: number | null): string {
  return gifBytes !== null ? ` GIFs add about ${size_text(gifBytes)}.` : ' GIFs are extra.';
}

/** "Format and quality": the formats with what this web view encodes them with, and the settings. */
export function FormatSection({ model }: { readonly model: ExportPageModel }) {
  const { settings, setSettings, support } = model;
  const toggle = (format: JobFormat) =>
    setSettings({ formats: settings.formats.includes(format) ? settings.formats.filter((entry) => entry !== format) : [...settings.formats, format] });
  const hevcAvailable = model.probe?.hevcInMov === true;
  const { bytes, videoFiles, first, gifBytes } = model.estimate;
  const estimateText =
    settings.formats.length === 0
      ? 'Pick at least one file format.'
      : first === null
        ? `${gifBytes !== null ? `About ${size_text(gifBytes)}. ` : ''}GIF sizes depend on how much moves on screen; short parts and smaller widths stay small.`
        : `About ${size_text(bytes)}${videoFiles > 1 ? ` for ${videoFiles} files` : ''} · ${first.width}×${first.height}${settings.frameRate !== 'source' ? ` · ${first.fps} fps` : ''} · ${CODEC_LABELS[first.codec]}. The real size depends on how much moves on screen.${settings.formats.includes('gif') ? gif_note(gifBytes) : ''}`;
  return (
    <div className="flex flex-col gap-4">
      <div className="grid grid-cols-4 gap-2" role="group" aria-label="File formats">
        {EXPORT_FORMAT_IDS.map((id) => {
          const probe = model.formatSupport(id);
          const unsupported = probe !== null && !probe.supported;
          const locked = unsupported && support.webCodecs;
          const chosen = settings.formats.includes(id);
          return (
            <button
              key={id}
              type="button"
              aria-pressed={chosen}
              disabled={locked}
              title={unsupported && !probe.supported ? probe.reason : model.formats[id].description}
              onClick={() => toggle(id)}
              className={cn(
                'flex flex-col items-start gap-0.5 rounded-lg border px-3 py-2.5 text-left transition-colors',
                chosen ? 'border-primary bg-primary-soft ring-1 ring-primary' : 'border-line bg-surface hover:bg-surface-hover',
                locked && 'cursor-not-allowed opacity-60 hover:bg-surface',
              )}
              data-format={id}
            >
              <span className="text-sm font-semibold text-fg">{model.formats[id].label}</span>
              <span className="text-xs text-fg-subtle">{unsupported ? 'Not in this browser' : codec_line(id, settings.preferHevc && hevcAvailable, probe?.supported === true ? probe.audioCodec : null)}</span>
            </button>
          );
        })}
        <button
          type="button"
          aria-pressed={settings.formats.includes('gif')}
          disabled={!model.gifOffered}
          title={model.gifUnavailable ?? undefined}
          onClick={() => toggle('gif')}
          className={cn(
            'flex flex-col items-start gap-0.5 rounded-lg border px-3 py-2.5 text-left transition-colors',
            settings.formats.includes('gif') ? 'border-primary bg-primary-soft ring-1 ring-primary' : 'border-line bg-surface hover:bg-surface-hover',
            !model.gifOffered && 'cursor-not-allowed opacity-60 hover:bg-surface',
          )}
          data-format="gif"
        >
          <span className="text-sm font-semibold text-fg">GIF</span>
          <span className="text-xs text-fg-subtle">{model.gifUnavailable !== null ? 'Not in this browser' : model.lengthMs > GIF_MAX_MS ? `Up to ${GIF_MAX_MS / 60_000} min` : 'Animated, no sound'}</span>
        </button>
      </div>
      {settings.formats.includes('mov') && hevcAvailable && (
        <Checkbox
          checked={settings.preferHevc}
          onCheckedChange={(preferHevc) => setSettings({ preferHevc })}
          label="Use HEVC for MOV (smaller files; needs a recent Mac, iPhone or Windows HEVC support)"
        />
      )}
      {!support.webCodecs && (
        <p className="rounded-md bg-warning-soft px-3 py-2 text-xs text-warning-soft-fg">
          {recorded_in_real_time(model.formats[model.recorded].label)}
        </p>
      )}
      <div className="grid grid-cols-[88px_1fr] items-center gap-x-4 gap-y-3">
        <span className="text-xs font-medium text-fg-muted">Resolution</span>
        <Segmented
          label="Resolution"
          value={settings.resolution}
          onChange={(resolution) => setSettings({ resolution })}
          options={RESOLUTIONS.map((option) => ({ value: option.value, label: option.label, title: option.note }))}
        />
        <span className="text-xs font-medium text-fg-muted">Frame rate</span>
        <Segmented
          label="Frame rate"
          value={String(settings.frameRate) as 'source' | '60' | '30'}
          onChange={(value) => setSettings({ frameRate: value === 'source' ? 'source' : (Number(value) as 60 | 30) })}
          options={FRAME_RATES.map((option) => ({ value: option.value, label: option.label, disabled: !support.webCodecs }))}
        />
        <span className="text-xs font-medium text-fg-muted">Quality</span>
        <Segmented
          label="Quality"
          value={settings.quality}
          onChange={(quality) => setSettings({ quality })}
          options={QUALITY_IDS.map((id) => ({ value: id, label: QUALITY_LEVELS[id].label, title: QUALITY_LEVELS[id].description, disabled: !support.webCodecs }))}
        />
      </div>
      <p className="text-xs text-fg-subtle" data-estimate>
        {estimateText}
      </p>
    </div>
  );
}
