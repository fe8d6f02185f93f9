/** The SOP capture settings as the core keeps them (`sop-capture.json`). */
export interface SopSettings {
  readonly captureTyping: boolean;
  readonly showTypedText: boolean;
  readonly screenshot: 'screen' | 'window';
  readonly suggestBlur: boolean;
}

export const SOP_SETTINGS_DEFAULTS: SopSettings = {
  captureTyping: true,
  showTypedText: false,
  screenshot: 'screen',
  suggestBlur: true,
};

export const SCREENSHOT_CHOICES = [
  { value: 'screen', label: 'The whole screen' },
  { value: 'window', label: 'The clicked window' },
] as const;

/** A reply of `sop_settings` or `save_sop_settings`; a missing or wrong member takes its default. */
export function readSopSettings(value: unknown): SopSettings | null {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return null;
  const record = value as Record<string, unknown>;
  const flag = (key: keyof SopSettings, fallback: boolean) => (typeof record[key] === 'boolean' ? (record[key] as boolean) : fallback);
  return {
    captureTyping: flag('captureTyping', SOP_SETTINGS_DEFAULTS.captureTyping),
    showTypedText: flag('showTypedText', SOP_SETTINGS_DEFAULTS.showTypedText),
    screenshot: record.screenshot === 'window' ? 'window' : 'screen',
    suggestBlur: flag('suggestBlur', SOP_SETTINGS_DEFAULTS.suggestBlur),
  };
}

/**
 * The permission notices of the section, from the capture state loaded when it opened. Only the
 * desktop's accessibility support can be missing: X11 lets every client read keys, so typing
 * steps need nothing allowed.
 */
export function sopSettingsNotices(permissions: { readonly accessibility: boolean } | null): { readonly accessibility: boolean } {
  if (permissions === null) return { accessibility: false };
  return { accessibility: !permissions.accessibility };
}
