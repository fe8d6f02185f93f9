// The floors of ui/src/, each importing only the floors below it:
//   app/ (the roof) ← the features ← render/ ← desktop/ ← edit_model/ ← common/
// `npm test` cruises src/ before Vitest runs, so an import that runs up a floor fails the suite.
const FEATURES = '(recording|library|editor|screenshots|sop|transcription|cloud|agents)';

/** A floor that may import only itself and the rooms named in `below`. */
function floor(name, room, below) {
  return {
    name,
    severity: 'error',
    from: { path: `^src/${room}/` },
    to: { path: '^src/', pathNot: `^src/(${[room, ...below].join('|')})/` },
  };
}

module.exports = {
  forbidden: [
    floor('common-is-the-ground', 'common', []),
    floor('edit-model-is-pure', 'edit_model', ['common']),
    floor('desktop-imports-no-feature', 'desktop', ['common', 'edit_model']),
    floor('render-imports-no-feature', 'render', ['common', 'edit_model', 'desktop']),
    {
      name: 'features-stay-apart',
      comment: "A feature reaches another feature's screen only through app/; what two features share moves down a floor.",
      severity: 'error',
      from: { path: `^src/${FEATURES}/` },
      to: { path: '^src/', pathNot: '^src/($1|render|desktop|edit_model|common)/' },
    },
    {
      name: 'only-the-roof-imports-app',
      severity: 'error',
      from: { pathNot: '^src/app/' },
      to: { path: '^src/app/' },
    },
    {
      name: 'no-circular',
      severity: 'error',
      from: { path: '^src/' },
      to: { circular: true },
    },
  ],
  options: {
    doNotFollow: { path: 'node_modules' },
    // Type-only imports count: a type that lives a floor up ties the floors together as much as a value does.
    tsPreCompilationDeps: true,
    tsConfig: { fileName: 'tsconfig.json' },
  },
};
