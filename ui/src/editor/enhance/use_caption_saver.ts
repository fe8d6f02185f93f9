import { useCallback } from 'react';
import type { ProjectEntry } from '../../common/project/project_entry';
import { fields } from '../../common/record_values';
import { useWindowServices } from '../../desktop/window_context';
import type { Cue } from '../../edit_model/captions/caption_cues';
import type { CaptionTrack } from '../shell/editor_load';
import { caption_save } from './captions_model';

export interface CaptionSaverInput {
  readonly project: ProjectEntry;
  /** The edited version, or null for the main edit. */
  readonly versionId: string | null;
  readonly durationMs: number;
  readonly captions: CaptionTrack | null;
  readonly onCaptions: (track: CaptionTrack) => void;
}

/**
 * Saves cues and a style as the next revision of the caption track (a version's style on its own
 * record) and gives the editor the new track. Rejects with the core's sentence.
 */
export function useCaptionSaver({ project, versionId, durationMs, captions, onCaptions }: CaptionSaverInput) {
  const { desktop_api } = useWindowServices();
  return useCallback(
    async (cues: readonly Cue[], style: unknown): Promise<CaptionTrack> => {
      const onVersion = versionId !== null;
      const stored = onVersion ? (fields(await desktop_api.getCaptionTrack(project.id))?.style ?? null) : null;
      const plan = caption_save(captions, cues, style, durationMs, onVersion, stored);
      await desktop_api.saveCaptionTrack(project.id, plan.track);
      if (versionId !== null) await desktop_api.updateVersion(project.id, versionId, { captionStyle: plan.versionStyle ?? null });
      onCaptions(plan.shown);
      return plan.shown;
    },
    [desktop_api, project.id, versionId, durationMs, captions, onCaptions],
  );
}
