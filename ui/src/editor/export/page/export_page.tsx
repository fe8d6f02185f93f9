import { ArrowLeft, FolderOpen, HardDrive } from 'lucide-react';
import { type ReactNode, useEffect } from 'react';
import { holds_only, is_typing_target } from '../../../common/typing_target';
import { Button } from '../../../common/ui/button';
import { Checkbox } from '../../../common/ui/checkbox';
import { cn } from '../../../common/ui/cn';
import { Segmented } from '../../../common/ui/segmented';
import { CHOOSE_FOLDER } from '../destinations/export_destinations';
import { GIF_FRAME_RATES, GIF_WIDTHS } from '../../../render/gif/gif_settings';
import { cloud_format, size_text } from './export_jobs';
import { GIF_PAGE_NOTE, start_label, summary_text } from './export_texts';
import type { ExportViewProps } from './export_view_props';
import { FormatSection } from './format_section';
import { PlainFormatSection } from './plain_format_section';
import { ProgressWindow } from './progress_window';
import { useExportPage, type ExportPageModel } from './use_export_page';
import { toggle_edit } from './version_choice';

/** Whether a key press belongs to what is being typed or to a dialog or menu rather than the page. */
function typing_or_in_dialog(event: KeyboardEvent): boolean {
  if (is_typing_target(event)) return true;
  return event.target instanceof Element && event.target.closest('[role="dialog"], [role="menu"]') !== null;
}

function VersionsSection({ model }: { readonly model: ExportPageModel }) {
  const open = model.edits.find((edit) => edit.open);
  const others = model.edits.filter((edit) => !edit.open);
  return (
    <Section title="Versions" note="Each chosen version gets every shape and format.">
      <div className="grid grid-cols-2 gap-3">
        {model.edits.map((edit) => (
          <Checkbox
            key={edit.id}
            checked={edit.open || model.otherEdits.includes(edit.id)}
            disabled={edit.open || model.busy}
            onCheckedChange={(checked) => model.setOtherEdits((chosen) => toggle_edit(chosen, edit.id, checked))}
            label={edit.open ? `${edit.name} · Open` : edit.name}
          />
        ))}
      </div>
      {model.edits.length > 2 && open !== undefined && (
        <div className="flex gap-2">
          <Button size="xs" onClick={() => model.setOtherEdits(others.map((edit) => edit.id))}>
            All versions
          </Button>
          <Button size="xs" variant="ghost" onClick={() => model.setOtherEdits([])}>
            Only {open.name}
          </Button>
        </div>
      )}
    </Section>
  );
}

function GifChoices({ model }: { readonly model: ExportPageModel }) {
  const { gifSettings, setGifSettings } = model;
  return (
    <Section title="GIF" note={GIF_PAGE_NOTE}>
      <div className="grid grid-cols-[88px_1fr] items-center gap-x-4 gap-y-3">
        <span className="text-xs font-medium text-fg-muted">Width</span>
        <Segmented
          label="GIF width"
          value={String(gifSettings.maxWidth)}
          onChange={(width) => setGifSettings({ maxWidth: Number(width) })}
          options={GIF_WIDTHS.map((width) => ({ value: String(width), label: `${width} px` }))}
        />
        <span className="text-xs font-medium text-fg-muted">Frame rate</span>
        <Segmented
          label="GIF frame rate"
          value={String(gifSettings.fps)}
          onChange={(fps) => setGifSettings({ fps: Number(fps) })}
          options={GIF_FRAME_RATES.map((fps) => ({ value: String(fps), label: `${fps} fps` }))}
        />
      </div>
    </Section>
  );
}

function Section({ title, note, children }: { readonly title: string; readonly note?: string; readonly children: ReactNode }) {
  return (
    <section className="flex flex-col gap-3 rounded-xl border border-line bg-surface p-5 shadow-xs">
      <div className="flex flex-col gap-0.5">
        <h2 className="text-sm font-semibold text-fg">{title}</h2>
        {note !== undefined && <p className="text-xs text-fg-subtle">{note}</p>}
      </div>
      {children}
    </section>
  );
}

function DestinationButton({ chosen, icon, title, note, onClick }: { readonly chosen: boolean; readonly icon: ReactNode; readonly title: string; readonly note: string; readonly onClick: () => void }) {
  return (
    <button
      type="button"
      aria-pressed={chosen}
      onClick={onClick}
      className={cn(
        'flex items-start gap-3 rounded-lg border px-3 py-2.5 text-left transition-colors [&_svg]:mt-0.5 [&_svg]:size-4 [&_svg]:shrink-0 [&_svg]:text-fg-muted',
        chosen ? 'border-primary bg-primary-soft ring-1 ring-primary' : 'border-line bg-surface hover:bg-surface-hover',
      )}
    >
      {icon}
      <span className="flex min-w-0 flex-col gap-0.5">
        <span className="text-sm font-medium text-fg">{title}</span>
        {/* Wrapped, never cut: a folder's path is read whole, and a long one breaks anywhere. */}
        <span className="text-xs [overflow-wrap:anywhere] text-fg-subtle" title={note}>
          {note}
        </span>
      </span>
    </button>
  );
}

/** The export page of an edit: shapes, formats and quality, where the files go, and the run. */
export function ExportPage(props: ExportViewProps) {
  const model = useExportPage(props);
  const { project, editState } = props.source;
  const { folder: folderDestination, cloud } = props.destinations;
  const fill = editState.outputFit === 'fill';
  const uploadFormat = cloud_format(model.runFormats);
  const { busy } = model;
  const { onBack } = props;
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' || event.defaultPrevented || !holds_only(event) || busy || typing_or_in_dialog(event)) return;
      onBack();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [busy, onBack]);
  const saved = model.destination === 'folder' && model.folder !== null ? `Saved to ${model.folder}` : `Saved to the ${folderDestination.label.toLowerCase()}`;
  const destinationText = `${saved}${model.upload ? `; uploaded to ${cloud.label.toLowerCase()}` : ''}.`;
  return (
    <div className="flex h-full flex-col bg-canvas" data-export-page>
      <header className="flex h-14 shrink-0 items-center gap-3 border-b border-line bg-surface px-4">
        <Button variant="ghost" size="sm" onClick={onBack} disabled={busy}>
          <ArrowLeft />
          Back to editor
        </Button>
        <div className="h-5 w-px bg-line" />
        <div className="flex min-w-0 flex-col">
          <h1 className="truncate text-sm font-semibold text-fg">Export</h1>
          <p className="truncate text-xs text-fg-subtle">{props.version?.title ?? project.title}</p>
        </div>
      </header>
      <div className="flex min-h-0 flex-1 justify-center overflow-y-auto px-6 py-6">
        <div className="grid w-full max-w-5xl grid-cols-[minmax(0,1fr)_300px] items-start gap-6">
          <div className="flex flex-col gap-4">
            <Section
              title="Aspect ratios"
              note={fill ? 'Other shapes fill the frame and follow clicks and zooms.' : 'Other shapes show the whole recording with bars.'}
            >
              <div className="grid grid-cols-2 gap-3">
                {model.shapes.map((shape) => (
                  <Checkbox
                    key={shape.id}
                    checked={model.chosenShapes.includes(shape.id)}
                    onCheckedChange={(checked) => model.setChosenShapes((current) => (checked ? [...current, shape.id] : current.filter((id) => id !== shape.id)))}
                    label={shape.label}
                    note={shape.platforms}
                  />
                ))}
              </div>
            </Section>
            {model.edits.length >= 2 && <VersionsSection model={model} />}
            <Section title="Format and quality">
              {model.directEncoding ? <FormatSection model={model} /> : <PlainFormatSection model={model} />}
            </Section>
            {model.runFormats.includes('gif') && <GifChoices model={model} />}
            <Section title="Save to">
              <div className="grid grid-cols-2 gap-3">
                <DestinationButton chosen={model.destination === 'project'} icon={<HardDrive />} title={folderDestination.label} note={folderDestination.note} onClick={() => model.setDestination('project')} />
                <DestinationButton
                  chosen={model.destination === 'folder'}
                  icon={<FolderOpen />}
                  title={model.folder === null ? CHOOSE_FOLDER : 'Chosen folder'}
                  note={model.folder ?? 'Pick a folder on this computer.'}
                  onClick={() => (model.folder === null ? void model.chooseFolder() : model.setDestination('folder'))}
                />
              </div>
              {model.folder !== null && (
                <div className="flex justify-end">
                  <Button size="xs" variant="ghost" onClick={() => void model.chooseFolder()}>
                    Change…
                  </Button>
                </div>
              )}
              <Checkbox
                checked={model.upload}
                onCheckedChange={model.setUpload}
                label={`Also upload to ${cloud.label.toLowerCase()}`}
                note={`${cloud.note}${uploadFormat !== null ? ` Platform shapes only, one ${uploadFormat.toUpperCase()} file per shape.` : ''}`}
              />
            </Section>
          </div>
          <aside className="sticky top-0 flex flex-col gap-4 rounded-xl border border-line bg-surface p-5 shadow-xs" data-export-summary>
            <div className="flex flex-col gap-1">
              <span className="text-xs font-medium tracking-wide text-fg-subtle uppercase">Summary</span>
              <p className="text-sm text-fg">{summary_text(model.jobs.map((job) => job.label))}</p>
            </div>
            <dl className="grid grid-cols-2 gap-y-2 text-sm">
              <dt className="text-fg-subtle">Estimated size</dt>
              <dd className="text-right font-medium text-fg">{model.estimate.videoFiles > 0 ? `About ${size_text(model.estimate.bytes)}` : '—'}</dd>
              <dt className="text-fg-subtle">Length</dt>
              <dd className="text-right font-medium text-fg">{(model.lengthMs / 1000).toFixed(1)} s</dd>
              <dt className="text-fg-subtle">Order</dt>
              <dd className="text-right font-medium text-fg">One file at a time</dd>
            </dl>
            <Button variant="primary" size="lg" disabled={model.blocked !== null || model.busy} onClick={() => void model.start()} data-export-start>
              {start_label(model.jobs.length)}
            </Button>
            {model.blocked !== null && (
              <p className="text-xs text-danger" data-export-blocked>
                {model.blocked}
              </p>
            )}
          </aside>
        </div>
      </div>
      <ProgressWindow model={model} destinationText={destinationText} />
    </div>
  );
}
