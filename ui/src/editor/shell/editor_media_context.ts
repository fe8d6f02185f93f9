import { createContext, useContext } from 'react';
import type { EditorCloudMedia } from '../../common/media/editor_media';

/** The account's media shelf for the editor's panels; null while no backend client is signed in. */
export const EditorMediaContext = createContext<EditorCloudMedia | null>(null);

export function useEditorMedia(): EditorCloudMedia | null {
  return useContext(EditorMediaContext);
}
