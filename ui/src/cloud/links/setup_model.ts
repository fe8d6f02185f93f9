// The capture-site setup's texts and rules: the snippet for each platform, the instructions sent
// to a developer, the e-mail check and the state of an installation check.
import type { CaptureSite } from './capture_sites_model';

export const SETUP_STEPS = [
  { id: 'site', label: 'Your site' },
  { id: 'install', label: 'Install' },
  { id: 'email', label: 'Developer' },
  { id: 'check', label: 'Check' },
  { id: 'test', label: 'Test' },
] as const;
export type SetupStep = (typeof SETUP_STEPS)[number]['id'];

const trim_origin = (origin: string) => origin.replace(/\/+$/, '');

export function snippet_tag(publicOrigin: string, publicKey: string): string {
  return `<script src="${trim_origin(publicOrigin)}/capture.js" data-key="${publicKey}" defer></script>`;
}

export const BUTTON_LINK = '<a href="#" onclick="Vantorix.open(); return false;">Report a bug</a>';
export const BUTTON_REACT = '<button type="button" onClick={() => Reflect.get(window, "Vantorix")?.open()}>\n  Report a bug\n</button>';

export interface Platform {
  readonly id: string;
  readonly label: string;
  readonly steps: readonly string[];
  readonly code: (tag: string, origin: string, key: string) => string;
  readonly button: 'link' | 'react';
  readonly note?: string;
}

const script_element = (origin: string, key: string) =>
  `<Script src="${trim_origin(origin)}/capture.js" data-key="${key}" strategy="afterInteractive" />`;

export const PLATFORMS: readonly Platform[] = [
  { id: 'html', label: 'HTML', steps: ['Paste this in the <head> of every page, before your own scripts.'], code: (tag) => tag, button: 'link' },
  {
    id: 'nextjs-app',
    label: 'Next.js (App Router)',
    steps: ['Open app/layout.tsx.', 'Import Script from next/script and add the tag inside <body>.', 'Deploy.'],
    code: (_tag, origin, key) =>
      `import Script from "next/script";\n\nexport default function RootLayout({ children }: { children: React.ReactNode }) {\n  return (\n    <html lang="en">\n      <body>\n        {children}\n        ${script_element(origin, key)}\n      </body>\n    </html>\n  );\n}`,
    button: 'react',
  },
  {
    id: 'nextjs-pages',
    label: 'Next.js (Pages Router)',
    steps: ['Open pages/_app.tsx (create it if it is missing).', 'Add the Script tag next to the page component.', 'Deploy.'],
    code: (_tag, origin, key) =>
      `import Script from "next/script";\nimport type { AppProps } from "next/app";\n\nexport default function App({ Component, pageProps }: AppProps) {\n  return (\n    <>\n      <Component {...pageProps} />\n      ${script_element(origin, key)}\n    </>\n  );\n}`,
    button: 'react',
  },
  {
    id: 'react-vite',
    label: 'React / Vite',
    steps: ['Open index.html at the project root (public/index.html in Create React App).', "Paste the tag inside <head>, before the app's script.", 'Build and deploy.'],
    code: (tag) => tag,
    button: 'react',
  },
  {
    id: 'wordpress',
    label: 'WordPress',
    steps: ['Use a header plugin (WPCode or Insert Headers and Footers), or the functions.php of your (child) theme.'],
    code: (tag) => `add_action('wp_head', function () {\n  echo '${tag}';\n}, 1);`,
    button: 'link',
    note: 'A page cache or optimisation plugin may need its cache cleared before the snippet shows up.',
  },
  {
    id: 'webflow',
    label: 'Webflow',
    steps: ['Open Project settings → Custom code.', 'Paste in Head code → Save changes.', 'Publish.'],
    code: (tag) => tag,
    button: 'link',
    note: 'Custom code runs only on the published site, not in the Designer.',
  },
  {
    id: 'shopify',
    label: 'Shopify',
    steps: ['Online Store → Themes → ⋯ → Edit code.', 'Open layout/theme.liquid.', 'Paste just before the closing </head> tag → Save.'],
    code: (tag) => tag,
    button: 'link',
    note: "Checkout pages don't load theme code, so reports from checkout have no logs.",
  },
  {
    id: 'gtm',
    label: 'Google Tag Manager',
    steps: ['Tags → New → Tag configuration → Custom HTML.', 'Paste the tag.', 'Triggering → All Pages → Save.', 'Submit and publish the container.'],
    code: (tag) => tag,
    button: 'link',
    note: 'Tag Manager loads it a little later, so errors in the first moments of a page load can be missed. Prefer pasting it in the page when you can.',
  },
];

export const csp_lines = (publicOrigin: string) => ({
  csp: `Content-Security-Policy: script-src ${trim_origin(publicOrigin)}; connect-src ${trim_origin(publicOrigin)}`,
  coop: 'Cross-Origin-Opener-Policy: same-origin-allow-popups',
});

/** The instructions a developer gets, by e-mail or copied. */
export function developer_instructions(site: CaptureSite, publicOrigin: string, appName: string): string {
  const tag = snippet_tag(publicOrigin, site.publicKey);
  const origins = site.allowedOrigins.join(', ');
  const { csp, coop } = csp_lines(publicOrigin);
  return [
    `Please add ${appName} bug capture to ${site.name}.`,
    "It lets our customers send bug reports with the page's console, network and click logs attached. Nothing leaves the page until someone records a report, and passwords, cookies, tokens and typed text are never sent.",
    '',
    '1. Paste this tag in the <head> of every page, before your own scripts:',
    tag,
    `It must run on: ${origins}`,
    '',
    '2. Optional: a "Report a bug" link anywhere on the site:',
    BUTTON_LINK,
    'In React:',
    BUTTON_REACT,
    '',
    '3. If the site sends these headers:',
    `${csp}`,
    `${coop}`,
    '',
    'Next.js: add it with next/script (strategy "afterInteractive") in the root layout or pages/_app. WordPress: a header plugin or a wp_head action. Webflow: Project settings → Custom code → Head code. Shopify: layout/theme.liquid before </head>. Google Tag Manager: a Custom HTML tag on All Pages.',
    '',
    `Once it's live, load any page of the site. Then tell me, and I'll press Check installation in ${appName}.`,
    `The key (${site.publicKey}) is publishable: it only works on the addresses above.`,
  ].join('\n');
}

const LOCAL_PART = /^[A-Za-z0-9`.!#$%&'*+/=?^_{|}~-]{1,64}$/;
const DOMAIN_LABEL = /^[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?$/;
export const EMAIL_REFUSED = 'Enter one email address, such as dev@example.com.';

/** One e-mail address, trimmed; null when it is not one. */
export function check_developer_email(input: string): string | null {
  const email = input.trim();
  if (email.length > 254 || /[\s,;<>()"\\[\]\u0000-\u001f\u007f]/.test(email)) return null;
  const at = email.lastIndexOf('@');
  if (at < 0) return null;
  const local = email.slice(0, at);
  const labels = email.slice(at + 1).split('.');
  if (!LOCAL_PART.test(local) || local.startsWith('.') || local.endsWith('.') || local.includes('..')) return null;
  if (labels.length < 2 || !labels.every((label) => DOMAIN_LABEL.test(label)) || !/^[A-Za-z]{2,}$/.test(labels.at(-1) ?? '')) return null;
  return email;
}

/** The first allowed origin that is no pattern: the one a check or a test opens; null when every origin is one. */
export function first_exact_origin(site: CaptureSite): string | null {
  return site.allowedOrigins.find((origin) => !origin.includes('*')) ?? null;
}

export const CHECK_WAIT_MS = 60_000;

export type CheckState =
  | { readonly kind: 'idle' }
  | { readonly kind: 'connected'; readonly origin: string }
  | { readonly kind: 'wrong-origin'; readonly origin: string }
  | { readonly kind: 'waiting'; readonly seconds: number }
  | { readonly kind: 'not-seen' };

/** Where a check started at `startedAt` stands at `now`. */
export function check_state(site: CaptureSite, startedAt: number | null, now: number): CheckState {
  if (startedAt === null) return { kind: 'idle' };
  if (site.helloAt !== null && site.helloAt >= startedAt) return { kind: 'connected', origin: site.lastSeenOrigin ?? first_exact_origin(site) ?? site.name };
  if (site.mismatchAt !== null && site.mismatchAt >= startedAt && site.mismatchOrigin !== null) return { kind: 'wrong-origin', origin: site.mismatchOrigin };
  const waited = now - startedAt;
  if (waited < CHECK_WAIT_MS) return { kind: 'waiting', seconds: Math.ceil((CHECK_WAIT_MS - waited) / 1000) };
  return { kind: 'not-seen' };
}

const TEST_NAME_LIMIT = 120;
const WEEK_MS = 604_800_000;

/** The arguments of the test link: a bug report in the default format, 5 recordings, a week. */
export function test_link_args(site: CaptureSite, now: number) {
  const origin = first_exact_origin(site);
  return {
    name: `Test report: ${site.name}`.slice(0, TEST_NAME_LIMIT),
    bugReport: {},
    maxUses: 5,
    expiresAt: now + WEEK_MS,
    ...(origin === null ? {} : { startUrl: `${trim_origin(origin)}/` }),
  };
}
