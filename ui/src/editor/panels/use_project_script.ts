import { useCallback, useEffect, useMemo, useState } from 'react';
import { error_text } from '../../common/error_text';
import { fields } from '../../common/record_values';
import type { ProjectEntry } from '../../common/project/project_entry';
import { toast } from '../../common/ui/toast';
import { useWindowServices } from '../../desktop/window_context';
import { estimated_words, type SpokenWord } from '../../edit_model/script/script_titles';
import { readTeleprompterScript, type TeleprompterScript } from '../../edit_model/script/teleprompter_script';
import { useProjectTranscript } from './use_project_transcript';

export type ScriptState = { readonly status: 'loading' } | { readonly status: 'none' } | { readonly status: 'ready'; readonly script: TeleprompterScript };

/** What the titles can be matched against: the transcript's words, with word times or estimated. */
export interface SpokenTranscript {
  readonly words: readonly SpokenWord[];
  readonly timing: 'word' | 'estimated';
}

const SCRIPT_NOT_SAVED = 'The script could not be saved';

/** The recording's teleprompter script and its transcript's words, read when the panel opens; the script saved as it changes. */
export function useProjectScript(project: ProjectEntry, durationMs: number) {
  const { desktop_api } = useWindowServices();
  const [state, setState] = useState<ScriptState>({ status: 'loading' });
  const view = useProjectTranscript(project, durationMs);
  const transcript = useMemo<SpokenTranscript | null>(
    () => (view === null ? null : view.words !== null ? { words: view.words, timing: 'word' } : { words: estimated_words(view.segments), timing: 'estimated' }),
    [view],
  );
  const id = project.id;

  useEffect(() => {
    let live = true;
    desktop_api.getProject(id).then(
      (reply) => {
        const script = readTeleprompterScript(fields(reply)?.script);
        if (live) setState(script === null ? { status: 'none' } : { status: 'ready', script });
      },
      () => live && setState({ status: 'none' }),
    );
    return () => {
      live = false;
    };
    // The script belongs to the recording, not to the editor's copies of its record.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [id, desktop_api]);

  const save = useCallback(
    (script: TeleprompterScript) => {
      setState({ status: 'ready', script });
      desktop_api.saveProjectScript(id, script).catch((error: unknown) => toast.error(error_text(error, SCRIPT_NOT_SAVED)));
    },
    [desktop_api, id],
  );
  return { state, transcript, save };
}
