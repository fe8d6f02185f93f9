import { ArrowLeft, FolderOpen, HardDrive } from 'lucide-react';
import type { ReactNode } from 'react';
import { Button } from '../../../common/ui/button';
import { Checkbox } from '../../../common/ui/checkbox';
import { cn } from '../../../common/ui/cn';
import { cloud_format, size_text } from './export_jobs';
import { CLOUD_LABEL, PROJECT_FOLDER, PROJECT_FOLDER_NOTE, start_label, summary_text } from './export_texts';
import type { ExportViewProps } from './export_view_props';
import { FormatSection } from './format_section';
import { ProgressWindow } from './progress_window';
import { useExportPage } from './use_export_page';
import { estimate_export_size } from '../formats/size_estimate';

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
        <span className="truncate text-xs text-fg-subtle">{note}</span>
      </span>
    </button>
  );
}

/** The export page of an edit: shapes, formats and quality, where the files go, and the run. */
export function ExportPage(props: ExportViewProps) {
  const model = useExportPage(props);
  const { settings } = model;
  const { project } = props;
  const fill = props.editState.outputFit === 'fill';
  const uploadFormat = cloud_format(settings.formats);
  const hasAudio = !props.editState.audio.muted;
  const videoFormats = settings.formats.filter((format) => format !== 'gif');
  const bytes =
    videoFormats.reduce(
      (sum, id) => sum + estimate_export_size(settings, model.formats[id as keyof typeof model.formats], { durationMs: model.lengthMs, sourceWidth: project.width, sourceHeight: project.height, hasAudio }).bytes,
      0,
    ) * model.chosenShapes.length;
  const destinationText = model.destination === 'folder' && model.folder !== null ? `Saved to ${model.folder}.` : 'Saved to the project folder.';
  return (
    <div className="flex h-full flex-col bg-canvas" data-export-page>
      <header className="flex h-14 shrink-0 items-center gap-3 border-b border-line bg-surface px-4">
        <Button variant="ghost" size="sm" onClick={props.onBack} disabled={model.busy}>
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
            <Section title="Format and quality">
              <FormatSection model={model} sourceWidth={project.width} sourceHeight={project.height} hasAudio={hasAudio} />
            </Section>
            <Section title="Save to">
              <div className="grid grid-cols-2 gap-3">
                <DestinationButton chosen={model.destination === 'project'} icon={<HardDrive />} title={PROJECT_FOLDER} note={PROJECT_FOLDER_NOTE} onClick={() => model.setDestination('project')} />
                <DestinationButton
                  chosen={model.destination === 'folder'}
                  icon={<FolderOpen />}
                  title={model.folder === null ? 'Choose folder…' : 'Chosen folder'}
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
                label={`Also upload to ${CLOUD_LABEL.toLowerCase()}`}
                note={`${project.cloud !== null ? 'Each format becomes its own video, linked to the shared recording.' : 'Each format becomes its own video in your library.'}${uploadFormat !== null ? ` Platform shapes only, one ${uploadFormat.toUpperCase()} file per shape.` : ''}`}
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
              <dd className="text-right font-medium text-fg">{videoFormats.length > 0 ? `About ${size_text(bytes)}` : '—'}</dd>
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
