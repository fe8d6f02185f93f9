import { useCallback, useEffect, useRef, useState } from 'react';
import { useWindowServices } from '../desktop/window_context';
import { checklistItems, makeTeleprompterScript, MAX_SCRIPT_LENGTH } from '../edit_model/script/teleprompter_script';
import { onTeleprompterStatus, sendTeleprompterNotice, serveTeleprompterSave } from './teleprompter_events';
import {
  clampTeleprompterSettings,
  parseStoredTeleprompter,
  TELEPROMPTER_STORAGE_KEY,
  type TeleprompterSettings,
} from './teleprompter_settings';
import { NEW_TAKE, noteCues, resetTake, type Take, takeStatus, toggleChecked } from './teleprompter_take';

const WRITE_DELAY_MS = 700;

/** The teleprompter's script, settings and take, kept in local storage and saved with each take. */
export function useTeleprompter() {
  const { bridge, desktop_api: api, capturePrefs } = useWindowServices();
  const storage = capturePrefs.storage;
  const [stored] = useState(() => parseStoredTeleprompter(storage.text(TELEPROMPTER_STORAGE_KEY)));
  const [settings, setSettingsState] = useState<TeleprompterSettings>(stored?.settings ?? clampTeleprompterSettings({}));
  const [script, setScriptState] = useState(stored?.script ?? '');
  const [take, setTake] = useState<Take>(NEW_TAKE);
  const latest = useRef({ settings, script, take });
  latest.current = { settings, script, take };

  // Writes wait for a quiet 700 ms; a pending one is written when the view goes.
  const pending = useRef<number | null>(null);
  const write = useCallback(() => {
    pending.current = null;
    const { settings: s, script: text } = latest.current;
    // A refused write leaves the last stored state; the script is still on screen.
    storage.write(TELEPROMPTER_STORAGE_KEY, JSON.stringify({ settings: s, script: text }));
  }, [storage]);
  const schedule = useCallback(() => {
    if (pending.current !== null) window.clearTimeout(pending.current);
    pending.current = window.setTimeout(write, WRITE_DELAY_MS);
  }, [write]);
  useEffect(() => {
    const flush = () => {
      if (pending.current === null) return;
      window.clearTimeout(pending.current);
      write();
    };
    // A page that goes (a reload, the window closing) unmounts nothing: it is flushed here too.
    window.addEventListener('pagehide', flush);
    return () => {
      window.removeEventListener('pagehide', flush);
      flush();
    };
  }, [write]);

  const setSettings = useCallback(
    (change: Partial<TeleprompterSettings>) => {
      setSettingsState((current) => clampTeleprompterSettings({ ...current, ...change }));
      schedule();
    },
    [schedule],
  );
  const setScript = useCallback(
    (text: string) => {
      setScriptState(text.slice(0, MAX_SCRIPT_LENGTH));
      schedule();
    },
    [schedule],
  );

  useEffect(() => {
    sendTeleprompterNotice(bridge, 'loaded');
    const removals = [
      onTeleprompterStatus(bridge, (status) => setTake((current) => takeStatus(current, status, Date.now()))),
      serveTeleprompterSave(bridge, async (projectId) => {
        const { script: text, settings: s, take: t } = latest.current;
        try {
          const keys = new Set(checklistItems(text, s.splitMode).map((item) => item.key));
          const record = makeTeleprompterScript({
            text,
            splitMode: s.splitMode,
            checkedKeys: t.checked.filter((key) => keys.has(key)),
            cueTimes: t.cues,
          });
          // The take is reset whether or not the project took its script.
          if (record !== null) await api.saveProjectScript(projectId, record).catch(() => undefined);
        } finally {
          setTake((current) => resetTake(current));
        }
      }),
    ];
    return () => {
      for (const removal of removals) void removal.then((unlisten) => unlisten(), () => undefined);
    };
  }, [bridge, api]);

  const noteLines = useCallback((keys: readonly string[]) => {
    setTake((current) => noteCues(current, keys, Date.now()));
  }, []);
  const toggleItem = useCallback((key: string) => setTake((current) => toggleChecked(current, key)), []);
  const close = useCallback(async () => {
    await api.hideTeleprompter().catch(() => undefined);
    sendTeleprompterNotice(bridge, 'closed');
  }, [api, bridge]);

  return { settings, setSettings, script, setScript, take, noteLines, toggleItem, close };
}
