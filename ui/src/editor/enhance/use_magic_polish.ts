import { useCallback } from 'react';
import { type ProjectEntry, read_project_entry } from '../../common/project/project_entry';
import { useWindowServices } from '../../desktop/window_context';
import type { Cue } from '../../edit_model/captions/caption_cues';
import { cues_from_transcript, type TranscriptSegment } from '../../edit_model/captions/transcript_cues';
import { normalize_caption_style } from '../../edit_model/look/caption_style';
import type { TimeRange } from '../../edit_model/state/edit_state_types';
import type { EditTimelineMap } from '../../edit_model/tracks/edit_timeline';
import { polish_suggestions } from '../../edit_model/transcript/polish_suggestions';
import type { EditorDocument } from '../shell/editor_document';
import type { CaptionTrack } from '../shell/editor_load';
import { restyled } from './caption_style_model';
import { editable_cues } from './captions_model';
import { type DirectorPlan, plan_wants_smart_focus, type PlanChapter, polished_document, read_metadata, taken_suggestions, takes } from './director_model';
import { interactive_element } from './enhance_model';
import { has_template, POLISH_TEMPLATE, template_caption_preset } from './templates_model';
import type { EnhanceCloud } from './use_cloud_action';

export interface MagicPolishInput {
  readonly project: ProjectEntry;
  readonly cloud: EnhanceCloud;
  readonly document: EditorDocument;
  readonly onDocument: (change: (document: EditorDocument) => EditorDocument) => void;
  readonly onProjectChange: (project: ProjectEntry) => void;
  readonly captions: CaptionTrack | null;
  readonly saveCaptions: (cues: readonly Cue[], style: unknown) => Promise<unknown>;
  readonly readTranscript: () => Promise<readonly TranscriptSegment[]>;
  readonly durationMs: number;
  readonly map: EditTimelineMap;
}

const has_cues = (captions: CaptionTrack | null) => (captions?.cues.length ?? 0) > 0;

/**
 * Magic Polish: carries out the local polish plan (as far as an edit plan takes it) in order —
 * captions, then the edit's sound, cuts, trims, layout and Smart Focus as one step of the editor's
 * history, then the title and summary, then chapters. Rejects when a step fails; the steps before
 * it stay done.
 */
export function useMagicPolish(input: MagicPolishInput) {
  const { desktop_api } = useWindowServices();
  const { project, cloud, document, onDocument, onProjectChange, captions, saveCaptions, readTranscript, durationMs, map } = input;
  return useCallback(
    async (pauses: readonly TimeRange[], plan: DirectorPlan | null, checked: ReadonlySet<string>) => {
      const segments = await readTranscript();
      const local = polish_suggestions(durationMs, pauses, segments, has_cues(captions), has_template(document.editState));
      const taken = taken_suggestions(local, plan, checked);

      const style = normalize_caption_style(captions?.style);
      const polishedStyle = restyled(style, { preset: template_caption_preset(POLISH_TEMPLATE) });
      if (takes(taken, 'captions') && !has_cues(captions) && segments.length > 0) {
        await saveCaptions(cues_from_transcript(segments, durationMs), polishedStyle);
      } else if (takes(taken, 'template') && has_cues(captions) && style.preset !== polishedStyle.preset) {
        await saveCaptions(editable_cues(captions, durationMs), polishedStyle);
      }

      onDocument((current) => polished_document(current, taken, durationMs, plan_wants_smart_focus(plan, checked)));

      let metadata: ReturnType<typeof read_metadata> | null = null;
      const generated = async () => (metadata ??= read_metadata(await cloud.call('generateMetadata')));
      if (takes(taken, 'title')) {
        const title = plan?.title ?? (await generated()).title;
        const summary = plan?.summary ?? (await generated()).summary;
        let entry: unknown = null;
        if (title !== null) entry = await desktop_api.renameProject(project.id, title);
        if (summary !== null) entry = await desktop_api.setProjectDescription(project.id, summary);
        if (title !== null || summary !== null) await cloud.call('updateVideo', { ...(title !== null ? { title } : {}), ...(summary !== null ? { description: summary } : {}) });
        const changed = read_project_entry(entry);
        if (changed !== null) onProjectChange(changed);
      }
      if (takes(taken, 'chapters')) {
        const chapters: readonly PlanChapter[] = plan !== null && plan.chapters.length > 0 ? plan.chapters : (await generated()).chapters;
        // One at a time, so that the chapters arrive in their order.
        for (const chapter of chapters) await cloud.call('saveInteractiveElement', interactive_element('chapter', chapter.label, '', chapter.startMs, map.durationMs) as Record<string, unknown>);
        if (chapters.length > 0) cloud.reload();
      }
    },
    [desktop_api, project.id, cloud, document.editState, onDocument, onProjectChange, captions, saveCaptions, readTranscript, durationMs, map.durationMs],
  );
}
