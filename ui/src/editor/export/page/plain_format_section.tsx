import { Checkbox } from '../../../common/ui/checkbox';
import { Segmented } from '../../../common/ui/segmented';
import { GIF_MAX_MS } from '../../../render/gif/gif_settings';
import { size_text } from './export_jobs';
import { ALSO_GIF, PLAIN_RESOLUTIONS, type PlainResolution } from './plain_export';
import type { ExportPageModel } from './use_export_page';

/** Where this build records every export in real time: the size of the files, and GIFs of each shape. */
export function PlainFormatSection({ model }: { readonly model: ExportPageModel }) {
  const { settings, setSettings } = model;
  const gifChosen = settings.formats.includes('gif');
  const gifNote = model.gifUnavailable ?? (model.lengthMs > GIF_MAX_MS ? `Up to ${GIF_MAX_MS / 60_000} min` : 'Animated, no sound');
  const { bytes, videoFiles } = model.estimate;
  return (
    <div className="flex flex-col gap-4" data-plain-format>
      <div className="grid grid-cols-[88px_1fr] items-center gap-x-4 gap-y-3">
        <span className="text-xs font-medium text-fg-muted">Resolution</span>
        <Segmented<PlainResolution>
          label="Resolution"
          value={model.plainResolution}
          onChange={(resolution) => setSettings({ resolution })}
          options={PLAIN_RESOLUTIONS}
        />
      </div>
      <Checkbox
        checked={gifChosen && model.gifOffered}
        disabled={!model.gifOffered}
        onCheckedChange={(checked) => setSettings({ formats: checked ? [...settings.formats.filter((format) => format !== 'gif'), 'gif'] : settings.formats.filter((format) => format !== 'gif') })}
        label={ALSO_GIF}
        note={gifNote}
      />
      <p className="text-xs text-fg-subtle" data-estimate>
        {`Each file is recorded in real time as ${model.formats[model.recorded].label}. About ${size_text(bytes)}${videoFiles > 1 ? ` for ${videoFiles} files` : ''}.${gifChosen && model.gifOffered ? ' GIFs are extra.' : ''}`}
      </p>
    </div>
  );
}
