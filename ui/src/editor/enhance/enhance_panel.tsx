import { useCallback, useState } from 'react';
import { error_text } from '../../common/error_text';
import type { ProjectEntry } from '../../common/project/project_entry';
import { toast } from '../../common/ui/toast';
import { app_config } from '../../desktop/app_config';
import { normalize_caption_style } from '../../edit_model/look/caption_style';
import { edited_to_source_ms, type EditTimelineMap, source_to_edited_ms } from '../../edit_model/tracks/edit_timeline';
import { detect_silence } from '../../edit_model/transcript/polish_suggestions';
import { PanelFrame, PanelSection } from '../panels/panel_frame';
import type { EditorDocument } from '../shell/editor_document';
import { restyled } from './caption_style_model';
import { CAPTIONS_NOT_SAVED, editable_cues } from './captions_model';
import { CaptionsSection, type CaptionsSectionProps } from './captions_section';
import { CloudCard } from './cloud_card';
import { edited_ranges } from './director_model';
import { DirectorSection } from './director_section';
import { DocumentsSection } from './documents_section';
import { InteractionsSection } from './interactions_section';
import { SmartFocusSection } from './smart_focus_section';
import { TasksSection } from './tasks_section';
import { apply_template, type BrandTemplate, current_template, has_template, template_caption_preset } from './templates_model';
import { TemplatesSection } from './templates_section';
import { useCaptionSaver } from './use_caption_saver';
import { useEnhanceCloud } from './use_enhance_cloud';
import { useMagicPolish } from './use_magic_polish';
import { useSavedTemplates } from './use_saved_templates';
import { useTextFileSaver } from './use_text_file_saver';
import { useTranscriptReader } from './use_transcript_reader';

export interface EnhancePanelProps {
  readonly project: ProjectEntry;
  readonly durationMs: number;
  readonly document: EditorDocument;
  /** One change of the edit and its zooms: one step of the editor's history. */
  readonly onDocument: (change: (document: EditorDocument) => EditorDocument) => void;
  readonly onProjectChange: (project: ProjectEntry) => void;
  /** Kept ranges of the edit: the backend's times are in the edited video's time. */
  readonly map: EditTimelineMap;
  /** The playhead in source time. */
  readonly playheadMs: () => number;
  readonly seek: (sourceMs: number) => void;
  /** Where the recording's sound is read for finding pauses. */
  readonly recordingAddress: string;
  /** The caption track's part: the open edit and its track. */
  readonly captions: Omit<CaptionsSectionProps, 'project' | 'durationMs'>;
}

const TEMPLATE_NOT_SAVED = 'Could not save template';

/** The enhance tool: captions, Smart Focus and templates here, and the features that work on the recording's copy on Vantorix. */
export function EnhancePanel(props: EnhancePanelProps) {
  const { project, durationMs, document, onDocument, map, captions } = props;
  const cloud = useEnhanceCloud(project);
  const saved = useSavedTemplates(project.id);
  const readTranscript = useTranscriptReader(project.id);
  const saveTextFile = useTextFileSaver(project.id);
  const saveCaptions = useCaptionSaver({ project, versionId: captions.versionId, durationMs, captions: captions.captions, onCaptions: captions.onCaptions });
  const polish = useMagicPolish({ project, cloud, document, onDocument, onProjectChange: props.onProjectChange, captions: captions.captions, saveCaptions, readTranscript, durationMs, map });
  const [busy, setBusy] = useState(false);
  const editedPlayheadMs = useCallback(() => source_to_edited_ms(map, props.playheadMs()), [map, props.playheadMs]);
  const seekEdited = (editedMs: number) => props.seek(edited_to_source_ms(map, editedMs));
  const captionStyle = normalize_caption_style(captions.captions?.style);
  const ready = cloud.state.kind === 'ready';
  const card = <CloudCard state={cloud.state} onRetry={cloud.reload} />;

  const applyTemplate = async (template: BrandTemplate) => {
    setBusy(true);
    try {
      onDocument((current) => ({ ...current, editState: apply_template(current.editState, template) }));
      const preset = template_caption_preset(template);
      if (captions.captions !== null && captionStyle.preset !== preset) await saveCaptions(editable_cues(captions.captions, durationMs), restyled(captionStyle, { preset }));
      toast.success(`${template.name} applied`);
    } catch (error) {
      toast.error(error_text(error, CAPTIONS_NOT_SAVED) || CAPTIONS_NOT_SAVED);
    } finally {
      setBusy(false);
    }
  };
  const saveTemplate = async (name: string) => {
    setBusy(true);
    try {
      await saved.save(current_template(name, document.editState, captionStyle.preset));
      toast.success('Template saved');
      return true;
    } catch (error) {
      toast.error(error_text(error, TEMPLATE_NOT_SAVED) || TEMPLATE_NOT_SAVED);
      return false;
    } finally {
      setBusy(false);
    }
  };

  return (
    <PanelFrame title="Enhance" description="Captions, assisted edits, interactive video and tasks for this recording.">
      <CaptionsSection key={captions.captions?.revision ?? 0} project={project} durationMs={durationMs} {...captions} />
      <PanelSection title="AI Director">
        {ready ? (
          <DirectorSection
            cloud={cloud}
            findPauses={() => detect_silence(props.recordingAddress)}
            planFacts={async (pauses) => ({
              hasTranscript: (await readTranscript()).length > 0,
              args: {
                silenceRanges: edited_ranges(pauses, map),
                hasCaptionTrack: (captions.captions?.cues.length ?? 0) > 0,
                hasTemplate: has_template(document.editState),
                hasClickMarkers: document.editState.interactions.clicks.length > 0,
              },
            })}
            polish={polish}
          />
        ) : (
          card
        )}
      </PanelSection>
      <SmartFocusSection clicks={document.editState.interactions.clicks} durationMs={durationMs} onZoomEffects={(zooms) => onDocument((current) => ({ ...current, zoomEffects: zooms }))} />
      <TemplatesSection saved={saved.templates} onApply={(template) => void applyTemplate(template)} onSave={saved.signedIn ? saveTemplate : null} busy={busy} />
      <PanelSection title="Interactive video">
        <p className="text-xs text-fg-subtle">Add chapters, hotspots, CTAs, and viewer polls.</p>
        {ready ? <InteractionsSection cloud={cloud} editedPlayheadMs={editedPlayheadMs} editedDurationMs={map.durationMs} onSeek={seekEdited} /> : card}
      </PanelSection>
      {app_config.features.automaticTasks && <PanelSection title="Tasks">{ready ? <TasksSection cloud={cloud} editedPlayheadMs={editedPlayheadMs} /> : card}</PanelSection>}
      <PanelSection title="Documents & visual SOPs">
        {ready ? (
          <DocumentsSection
            cloud={cloud}
            hasTranscript={async () => (await readTranscript()).length > 0}
            onDownload={(one) => void saveTextFile(`${one.title}.md`, one.markdown, 'text/markdown')}
            onSeek={seekEdited}
          />
        ) : (
          card
        )}
      </PanelSection>
      <PanelSection title="Background publishing">
        <p className="text-xs text-fg-subtle">
          Background renders run on Vantorix's media worker from the website's edit. On this computer, <strong>Download</strong> and <strong>Publish</strong> render this edit here.
        </p>
      </PanelSection>
    </PanelFrame>
  );
}
